#include "game/ads/admob_bg.h"

#include "engine/world.h"
#include "game/ads/ad_requests.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobBG, VESK_OP(GdRequestInterstitial2), VESK_OP(RequestInterstitial2), VESK_OP(insute),
          VESK_OP(HandleOnAdClosed), VESK_FIELD(Load1))

namespace {
constexpr float kShowDelay = 0.1f;

void request(AdmobBG& c, bool non_personalised) {
  AdNetwork* ads = c.services().ads;
  if (!ads) return;
  // The interstitial outlives this component (nothing destroys it with the scene), so its
  // closed event reaches the component only while it is still there. One that closes after
  // it was replaced (a request destroyed it on screen) ends only its cover: its replacement
  // is already on its way.
  Ref<AdmobBG> self(&c);
  request_interstitial(*ads, c.interstitial, kAdUnitReturn, non_personalised,
                       [self](Interstitial closed) {
                         AdmobBG* bg = self.get();
                         if (!bg) return;
                         if (bg->interstitial == closed)
                           bg->HandleOnAdClosed();
                         else
                           bg->take_cover_down();
                       });
}

bool clear_flag_150(World& world) {
  veskFlagManager* progress = veskFlagManager::Instance(world);
  if (!progress) return false;
  progress->flags[kFlagVideoAdJustShown] = false;
  return true;
}
}  // namespace

void AdmobBG::on_create() {
  if (!clear_flag_150(world())) return;
  request_by_consent();
}

void AdmobBG::request_by_consent() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (!known) return;
  if (npa)
    GdRequestInterstitial2();
  else
    RequestInterstitial2();
}

void AdmobBG::GdRequestInterstitial2() { request(*this, true); }

void AdmobBG::RequestInterstitial2() { request(*this, false); }

void AdmobBG::on_pause(bool paused) {
  if (paused) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  AdNetwork* ads = services().ads;
  bool loaded = ads && ads->interstitial_loaded(interstitial);
  if (loaded && !progress->flags[kFlagVideoAdJustShown]) {
    if (Object* cover = Load1.get()) cover->set_active(true);
    invoke("insute", kShowDelay);
    return;
  }
  progress->flags[kFlagVideoAdJustShown] = false;
  request_by_consent();
}

void AdmobBG::insute() {
  AdNetwork* ads = services().ads;
  if (ads && interstitial) ads->show_interstitial(interstitial);
}

void AdmobBG::take_cover_down() {
  if (Object* cover = Load1.get()) cover->set_active(false);
}

void AdmobBG::HandleOnAdClosed() {
  take_cover_down();
  if (!clear_flag_150(world())) return;
  request_by_consent();
}

}  // namespace vesk
