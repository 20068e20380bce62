// The adaptive banner at the bottom of the screen: requested on start, showing itself once loaded.
#pragma once
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vesk {

class AdmobFooter : public Component {
 public:
  VESK_COMPONENT(AdmobFooter)
  Banner bannerView;  // the banner made last; kept when the scene ends

  // The banner request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestBanner2();
  void RequestBanner2();
  void FooterShow();
  // Hides the banner and destroys it; nothing shows again until a new component requests one.
  void FooterHide();
  // Requests in the form consent flag 1 chooses now.
  void on_start() override;
};

}  // namespace vesk
