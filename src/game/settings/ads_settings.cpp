#include "game/settings/ads_settings.h"

namespace vesk {

// PLACEHOLDERS: replace each value with the identifier the ad network and the video-ad service
// give this game before a release on a real network. The desktop's house ads accept any unit.
const std::string_view kAdUnitHeader = "vesk-house/banner-header";
const std::string_view kAdUnitFooter = "vesk-house/banner-footer";
const std::string_view kAdUnitOpening = "vesk-house/interstitial-opening";
const std::string_view kAdUnitEnding = "vesk-house/interstitial-ending";
const std::string_view kAdUnitReturn = "vesk-house/interstitial-return";
const std::string_view kVideoAdGameId = "vesk-house-video";

}  // namespace vesk
