// The ad network's unit of each placement and the video-ad service's game identifier. The
// values live in ads_settings.cpp; each placement has its own unit, none shared.
#pragma once
#include <string_view>

namespace vesk {

extern const std::string_view kAdUnitHeader;   // the banner at the top of the screen
extern const std::string_view kAdUnitFooter;   // the banner at the bottom of the screen
extern const std::string_view kAdUnitOpening;  // the interstitial on the way into the game
extern const std::string_view kAdUnitEnding;   // the interstitial on the way back to the title
extern const std::string_view kAdUnitReturn;   // the interstitial on a return from the background
extern const std::string_view kVideoAdGameId;  // this game at the video-ad service

}  // namespace vesk
