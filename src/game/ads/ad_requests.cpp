/*
 * Builds ad requests from the consent answer and runs the create-and-load sequences for banners
 * and interstitials. The caller keeps each handle and passes it by reference; a sequence destroys
 * the ad it holds, then stores the new one there. Calling again with the same variable therefore
 * replaces the ad.
 */
#include "game/ads/ad_requests.h"

#include <string>

#include "engine/log.h"
#include "engine/services/device.h"
#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/settings/ads_settings.h"

namespace vesk {

namespace {
// Traces name each ad by its placement.
const bool kUnitsNamed = [] {
  // Runs when the constant is initialised, with no explicit call; the returned value carries no
  // meaning.
  name_ad_unit(kAdUnitHeader, "header");
  name_ad_unit(kAdUnitFooter, "footer");
  name_ad_unit(kAdUnitOpening, "opening");
  name_ad_unit(kAdUnitEnding, "ending");
  name_ad_unit(kAdUnitReturn, "return");
  return true;
}();
}  // namespace

bool consent_non_personalised(World& world, bool& known) {
  GdManager* consent = GdManager::Instance(world);
  known = consent != nullptr;
  return consent && consent->flags[kConsentNonPersonalised];
}

AdRequest ad_request(bool non_personalised) {
  AdRequest r;
  if (non_personalised) r.extras.push_back({"npa", "1"});
  return r;
}

int banner_width(const Device& device, const AdNetwork& ads) {
  float safe_width = device.safe_area().w;
  float pixels = safe_width > 0 ? safe_width : device.screen_size().x;
  float scale = ads.device_scale();
  // Written as a negation so that a NaN scale also lands here; scale <= 0 would let it through.
  if (!(scale > 0)) {
    log_warning("the ad network reports a device scale of " + std::to_string(scale) +
                "; the banner width counts it as 1");
    scale = 1;
  }
  // 1080 pixels at a scale of 2.75 give 392.7, so 392.
  return static_cast<int>(pixels / scale);
}

void request_banner(AdNetwork& ads, const Device& device, Banner& banner, std::string_view unit,
                    BannerPosition where, bool non_personalised) {
  if (banner) ads.destroy_banner(banner);
  banner = {};
  int width = banner_width(device, ads);
  log_info("requesting width: " + std::to_string(width));
  AdSize size = ads.adaptive_banner_size(width);
  banner = ads.create_banner(unit, size, where);
  ads.load_banner(banner, ad_request(non_personalised));
}

void request_interstitial(AdNetwork& ads, Interstitial& interstitial, std::string_view unit,
                          bool non_personalised, std::function<void(Interstitial)> on_closed) {
  if (interstitial) ads.destroy_interstitial(interstitial);
  interstitial = ads.create_interstitial(unit);
  // Subscribed before loading starts. The handle is captured by value, so the callback names this
  // ad even after the caller's variable holds a later one.
  if (on_closed)
    ads.on_interstitial_closed(interstitial,
                               [i = interstitial, f = std::move(on_closed)] { f(i); });
  ads.load_interstitial(interstitial, ad_request(non_personalised));
}

}  // namespace vesk
