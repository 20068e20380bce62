// The video ad: the service is initialised on start, and a bound control plays a video if one
// is ready, marking flag 150 so the next return from the background shows no interstitial.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class AdMaioVideo : public Component {
 public:
  VESK_COMPONENT(AdMaioVideo)
  AdMaioVideo();
  std::string gameId;     // this game at the video-ad service; the setting by default
  bool testMode = false;  // asks the service for test videos

  // If a video is ready: sets flag 150, then shows it. Otherwise nothing.
  void MoviePlay();
  void on_start() override;
};

}  // namespace vesk
