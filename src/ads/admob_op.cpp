/*
 * Requests an interstitial on creation once consent is known; LoadTo later raises the cover and
 * queues AdEND, which shows the ad.
 */
#include "ads/admob_op.h"

#include "ads/ad_requests.h"
#include "platform/world.h"
#include "settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobOP, VESK_OP(GdRequestInterstitial), VESK_OP(RequestInterstitial), VESK_OP(LoadTo),
          VESK_OP(AdEND), VESK_FIELD(KURO))

namespace {
constexpr float kCoverSeconds = 0.5f;

void request(AdmobOP& c, bool non_personalised) {
  if (AdNetwork* ads = c.services().ads)
    request_interstitial(*ads, c.interstitial, kAdUnitOpening, non_personalised);
}
}  // namespace

void AdmobOP::on_create() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (!known) return;
  if (npa)
    GdRequestInterstitial();
  else
    RequestInterstitial();
}

void AdmobOP::GdRequestInterstitial() { request(*this, true); }

void AdmobOP::RequestInterstitial() { request(*this, false); }

void AdmobOP::LoadTo() {
  AdNetwork* ads = services().ads;
  // Checked before the cover goes up, so the screen is not covered for an ad that cannot follow.
  if (!ads || !ads->interstitial_loaded(interstitial)) return;
  // The cover is optional: with KURO unset the ad still comes after the same delay.
  if (Object* cover = KURO.get()) cover->set_active(true);
  invoke("AdEND", kCoverSeconds);
}

void AdmobOP::AdEND() {
  AdNetwork* ads = services().ads;
  if (ads && interstitial) ads->show_interstitial(interstitial);
}

}  // namespace vesk
