/*
 * Gives the shared interstitial code its ad unit; LoadTo only checks, covers the screen and
 * schedules AdEND.
 */
#include "game/ads/admob_op.h"

#include "game/settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobOP, VESK_OP(GdRequestInterstitial), VESK_OP(RequestInterstitial), VESK_OP(LoadTo),
          VESK_OP(AdEND), VESK_FIELD(KURO))

namespace {
constexpr float kCoverSeconds = 0.5f;
}  // namespace

AdmobOP::AdmobOP() : InterstitialPlacement(kAdUnitOpening) {}

void AdmobOP::LoadTo() {
  if (!loaded()) return;
  // Without a cover object the ad is still scheduled.
  if (Object* cover = KURO.get()) cover->set_active(true);
  invoke("AdEND", kCoverSeconds);
}

}  // namespace vesk
