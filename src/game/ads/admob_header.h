// The adaptive banner at the top of the screen: requested on start, showing itself once loaded.
#pragma once
#include "engine/reflect.h"
#include "game/ads/banner_placement.h"

namespace vesk {

class AdmobHeader : public BannerPlacement {
 public:
  VESK_COMPONENT(AdmobHeader)
  AdmobHeader();
  // The banner request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestBanner1() { request(true); }
  void RequestBanner1() { request(false); }
  void HeaderShow() { show(); }
  // Hides the banner and destroys it; nothing shows again until a new component requests one.
  void HeaderHide() { hide_and_destroy(); }
};

}  // namespace vesk
