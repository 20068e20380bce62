/*
 * Gives the video ad service its game id and test mode at start, then plays an ad on demand if one
 * is ready.
 */
#include "ads/ad_maio_video.h"

#include "core/flags.h"
#include "core/vesk_flag_manager.h"
#include "platform/ads.h"
#include "platform/world.h"
#include "settings/ads_settings.h"

namespace vesk {

VESK_TYPE(AdMaioVideo, VESK_OP(MoviePlay), VESK_FIELD(gameId), VESK_FIELD(testMode))

AdMaioVideo::AdMaioVideo() : gameId(kVideoAdGameId) {}

void AdMaioVideo::on_start() {
  if (VideoAds* video = services().video_ads) video->initialize(gameId, testMode);
}

void AdMaioVideo::MoviePlay() {
  VideoAds* video = services().video_ads;
  if (!video || !video->ready()) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  // Raised before show, so whatever runs once the ad is up already finds the flag set.
  progress->flags[kFlagVideoAdJustShown] = true;
  video->show();
}

}  // namespace vesk
