// The adaptive banner at the top of the screen: requested on start, showing itself once loaded.
#pragma once
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vesk {

class AdmobHeader : public Component {
 public:
  VESK_COMPONENT(AdmobHeader)
  Banner bannerView;  // the banner made last; kept when the scene ends

  // The banner request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestBanner1();
  void RequestBanner1();
  void HeaderShow();
  // Hides the banner and destroys it; nothing shows again until a new component requests one.
  void HeaderHide();
  // Requests in the form consent flag 1 chooses now.
  void on_start() override;
};

}  // namespace vesk
