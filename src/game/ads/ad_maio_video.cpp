/*
 * Starts the video-ad service with the component's own settings and plays a video on demand; where
 * the platform provides no such service, both steps do nothing.
 */
#include "game/ads/ad_maio_video.h"

#include "engine/services/ads.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/settings/ads_settings.h"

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
  // Written only after every early return, so a request that shows no video leaves the flag as it
  // was.
  progress->flags[kFlagVideoAdJustShown] = true;
  video->show();
}

}  // namespace vesk
