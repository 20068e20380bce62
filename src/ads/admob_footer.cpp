/*
 * Requests a bottom banner at start in the form the consent allows, then shows or removes it on
 * call. Both request operations go through one helper and share the bannerView handle, which
 * FooterShow and FooterHide test before use.
 */
#include "ads/admob_footer.h"

#include "ads/ad_requests.h"
#include "platform/device.h"
#include "platform/world.h"
#include "settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdmobFooter, VESK_OP(GdRequestBanner2), VESK_OP(RequestBanner2), VESK_OP(FooterShow),
          VESK_OP(FooterHide))

namespace {
void request(AdmobFooter& c, bool non_personalised) {
  AdNetwork* ads = c.services().ads;
  Device* device = c.services().device;
  if (!ads || !device) return;
  request_banner(*ads, *device, c.bannerView, kAdUnitFooter, BannerPosition::Bottom,
                 non_personalised);
}
}  // namespace

void AdmobFooter::on_start() {
  bool known = false;
  bool npa = consent_non_personalised(world(), known);
  // With consent still unknown, npa carries no answer, so nothing is requested here.
  if (!known) return;
  if (npa)
    GdRequestBanner2();
  else
    RequestBanner2();
}

void AdmobFooter::GdRequestBanner2() { request(*this, true); }

void AdmobFooter::RequestBanner2() { request(*this, false); }

void AdmobFooter::FooterShow() {
  AdNetwork* ads = services().ads;
  if (ads && bannerView) ads->show_banner(bannerView);
}

void AdmobFooter::FooterHide() {
  AdNetwork* ads = services().ads;
  if (!ads || !bannerView) return;
  ads->hide_banner(bannerView);
  ads->destroy_banner(bannerView);
  // Emptying the handle turns a repeated FooterHide or a later FooterShow into a no-op.
  bannerView = {};
}

}  // namespace vesk
