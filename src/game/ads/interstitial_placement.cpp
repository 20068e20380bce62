/*
 * Requests and shows one interstitial through the ad service. Without that service, requests and
 * shows do nothing and loaded() is false; creation sends no request while the consent answer is
 * unknown.
 */
#include "game/ads/interstitial_placement.h"

#include "engine/world.h"
#include "game/ads/ad_requests.h"

namespace vesk {

void InterstitialPlacement::on_create() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (known) request(npa);
}

void InterstitialPlacement::request(bool non_personalised) {
  if (AdNetwork* ads = services().ads)
    request_interstitial(*ads, interstitial, unit_, non_personalised);
}

bool InterstitialPlacement::loaded() const {
  AdNetwork* ads = services().ads;
  return ads && ads->interstitial_loaded(interstitial);
}

void InterstitialPlacement::show() {
  AdNetwork* ads = services().ads;
  if (ads && interstitial) ads->show_interstitial(interstitial);
}

}  // namespace vesk
