// The opening interstitial: requested on creation, shown half a second after LoadTo puts its
// cover up.
#pragma once
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vesk {

class AdmobOP : public Component {
 public:
  VESK_COMPONENT(AdmobOP)
  Interstitial interstitial;  // the interstitial made last; kept when the scene ends
  Ref<Object> KURO;           // the cover shown just before the interstitial

  // The interstitial request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestInterstitial();
  void RequestInterstitial();
  // If the interstitial has loaded: activates KURO and shows it 0.5 s later; else nothing.
  void LoadTo();
  // Shows the interstitial (delayed call).
  void AdEND();
  // Requests in the form consent flag 1 chooses now.
  void on_create() override;
};

}  // namespace vesk
