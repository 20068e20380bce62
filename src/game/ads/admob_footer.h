// The adaptive banner at the bottom of the screen: requested on start, showing itself once loaded.
#pragma once
#include "engine/reflect.h"
#include "game/ads/banner_placement.h"

namespace vesk {

class AdmobFooter : public BannerPlacement {
 public:
  VESK_COMPONENT(AdmobFooter)
  AdmobFooter();
  // The banner request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestBanner2() { request(true); }
  void RequestBanner2() { request(false); }
  void FooterShow() { show(); }
  // Hides the banner and destroys it; nothing shows again until a new component requests one.
  void FooterHide() { hide_and_destroy(); }
};

}  // namespace vesk
