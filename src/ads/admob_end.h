// The ending interstitial: requested on creation, shown on the way back to the title while
// the fade runs.
#pragma once
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vesk {

class AdmobEND : public Component {
 public:
  VESK_COMPONENT(AdmobEND)
  Interstitial interstitial;  // the interstitial made last; kept when the scene ends

  // The interstitial request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestInterstitial();
  void RequestInterstitial();
  // Back to the title: with a loaded interstitial a 0.3 s fade and the ad 0.3 s later, as the
  // screen is black; without one a 2 s fade and no ad.
  void AdTitle();
  // Shows the interstitial (delayed call).
  void AdEND();
  // Requests in the form consent flag 1 chooses now.
  void on_create() override;
  // The fade reaches black and loads the title a frame before AdEND falls due: a show still
  // pending when this scene ends happens then, instead of being dropped with the scene.
  void on_disable() override;

 private:
  bool show_pending_ = false;
};

}  // namespace vesk
