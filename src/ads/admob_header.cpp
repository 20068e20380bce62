/*
 * Requests a top banner at start once consent is known, and lets other code show or remove it. The
 * bannerView handle links the steps: an empty one makes HeaderShow and HeaderHide return without
 * touching the network.
 */
#include "ads/admob_header.h"

#include "ads/ad_requests.h"
#include "platform/device.h"
#include "platform/world.h"
#include "settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobHeader, VESK_OP(GdRequestBanner1), VESK_OP(RequestBanner1), VESK_OP(HeaderShow),
          VESK_OP(HeaderHide))

namespace {
void request(AdmobHeader& c, bool non_personalised) {
  AdNetwork* ads = c.services().ads;
  Device* device = c.services().device;
  // The banner request needs both the ad network and the device; lacking either, it is skipped.
  if (!ads || !device) return;
  request_banner(*ads, *device, c.bannerView, kAdUnitHeader, BannerPosition::Top, non_personalised);
}
}  // namespace

void AdmobHeader::on_start() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  if (!known) return;
  if (npa)
    GdRequestBanner1();
  else
    RequestBanner1();
}

void AdmobHeader::GdRequestBanner1() { request(*this, true); }

void AdmobHeader::RequestBanner1() { request(*this, false); }

void AdmobHeader::HeaderShow() {
  AdNetwork* ads = services().ads;
  if (ads && bannerView) ads->show_banner(bannerView);
}

void AdmobHeader::HeaderHide() {
  AdNetwork* ads = services().ads;
  if (!ads || !bannerView) return;
  ads->hide_banner(bannerView);
  ads->destroy_banner(bannerView);
  // The banner is destroyed by now, so the handle must not reach show_banner or hide_banner again.
  bannerView = {};
}

}  // namespace vesk
