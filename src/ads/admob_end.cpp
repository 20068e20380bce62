/*
 * Requests an interstitial on creation once consent is known, then ties its showing to the fade
 * back to the title. AdTitle picks the fade by whether the ad has loaded and queues AdEND;
 * show_pending_ tells on_disable whether that call is still owed.
 */
#include "ads/admob_end.h"

#include "ads/ad_requests.h"
#include "platform/world.h"
#include "screens/fade_manager.h"
#include "settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobEND, VESK_OP(GdRequestInterstitial), VESK_OP(RequestInterstitial), VESK_OP(AdTitle),
          VESK_OP(AdEND))

namespace {
constexpr float kFadeWithAd = 0.3f;
constexpr float kAdDelay = 0.3f;
constexpr float kFadeWithoutAd = 2;

void request(AdmobEND& c, bool non_personalised) {
  if (AdNetwork* ads = c.services().ads)
    request_interstitial(*ads, c.interstitial, kAdUnitEnding, non_personalised);
}
}  // namespace

void AdmobEND::on_create() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (!known) return;
  if (npa)
    GdRequestInterstitial();
  else
    RequestInterstitial();
}

void AdmobEND::GdRequestInterstitial() { request(*this, true); }

void AdmobEND::RequestInterstitial() { request(*this, false); }

void AdmobEND::AdTitle() {
  AdNetwork* ads = services().ads;
  bool loaded = ads && ads->interstitial_loaded(interstitial);
  FadeManager* fader = FadeManager::Instance(world());
  // Without a fader there is no way to the title, so no ad is queued either.
  if (!fader) return;
  if (loaded) {
    fader->LoadLevel("vesktitle", kFadeWithAd);
    show_pending_ = true;
    invoke("AdEND", kAdDelay);
  } else {
    fader->LoadLevel("vesktitle", kFadeWithoutAd);
  }
}

void AdmobEND::AdEND() {
  // Cleared first, so on_disable does not show the ad again after the delayed call has run.
  show_pending_ = false;
  AdNetwork* ads = services().ads;
  if (ads && interstitial) ads->show_interstitial(interstitial);
}

void AdmobEND::on_disable() {
  if (show_pending_) AdEND();
}

}  // namespace vesk
