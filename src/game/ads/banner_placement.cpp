/*
 * Requests, shows and destroys one banner through the ad service. Each step quietly does nothing
 * when a service it needs is absent, and on_start sends no request while the consent answer is
 * unknown.
 */
#include "game/ads/banner_placement.h"

#include "engine/services/device.h"
#include "engine/world.h"
#include "game/ads/ad_requests.h"

namespace vesk {

void BannerPlacement::on_start() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (known) request(npa);
}

void BannerPlacement::request(bool non_personalised) {
  AdNetwork* ads = services().ads;
  Device* device = services().device;
  if (!ads || !device) return;
  request_banner(*ads, *device, bannerView, unit_, where_, non_personalised);
}

void BannerPlacement::show() {
  AdNetwork* ads = services().ads;
  if (ads && bannerView) ads->show_banner(bannerView);
}

void BannerPlacement::hide_and_destroy() {
  AdNetwork* ads = services().ads;
  if (!ads || !bannerView) return;
  ads->hide_banner(bannerView);
  ads->destroy_banner(bannerView);
  // Emptied so that a later show or hide finds no banner and returns.
  bannerView = {};
}

}  // namespace vesk
