/*
 * Starts the fade to the title and, if the interstitial has loaded, schedules its show. A flag
 * records that the show is still owed, so a scene that ends before the delayed call makes it from
 * on_disable instead.
 */
#include "game/ads/admob_end.h"

#include "engine/world.h"
#include "game/screens/fade_manager.h"
#include "game/settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobEND, VESK_OP(GdRequestInterstitial), VESK_OP(RequestInterstitial), VESK_OP(AdTitle),
          VESK_OP(AdEND))

namespace {
constexpr float kFadeWithAd = 0.3f;
constexpr float kAdDelay = 0.3f;
constexpr float kFadeWithoutAd = 2;
}  // namespace

AdmobEND::AdmobEND() : InterstitialPlacement(kAdUnitEnding) {}

void AdmobEND::AdTitle() {
  bool with_ad = loaded();
  FadeManager* fader = FadeManager::Instance(world());
  if (!fader) return;
  if (with_ad) {
    fader->LoadLevel("vesktitle", kFadeWithAd);
    show_pending_ = true;
    invoke("AdEND", kAdDelay);
  } else {
    fader->LoadLevel("vesktitle", kFadeWithoutAd);
  }
}

void AdmobEND::AdEND() {
  // Cleared before showing, so that on_disable does not show the ad a second time.
  show_pending_ = false;
  show();
}

void AdmobEND::on_disable() {
  if (show_pending_) AdEND();
}

}  // namespace vesk
