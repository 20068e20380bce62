/*
 * Ties the shared banner code to the footer's ad unit and the bottom screen edge.
 */
#include "game/ads/admob_footer.h"

#include "game/settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobFooter, VESK_OP(GdRequestBanner2), VESK_OP(RequestBanner2), VESK_OP(FooterShow),
          VESK_OP(FooterHide))

AdmobFooter::AdmobFooter() : BannerPlacement(kAdUnitFooter, BannerPosition::Bottom) {}

}  // namespace vesk
