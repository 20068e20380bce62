/*
 * Ties the shared banner code to the header's ad unit and the top screen edge.
 */
#include "game/ads/admob_header.h"

#include "game/settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobHeader, VESK_OP(GdRequestBanner1), VESK_OP(RequestBanner1), VESK_OP(HeaderShow),
          VESK_OP(HeaderHide))

AdmobHeader::AdmobHeader() : BannerPlacement(kAdUnitHeader, BannerPosition::Top) {}

}  // namespace vesk
