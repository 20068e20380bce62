// The no-network marker: while progress flag 0 (no network) is set, the image of the object
// named "on1" is shown and hidden in turn, once per interval of game time. While the flag is
// clear nothing happens, so after a long time online it first toggles once a frame until it
// has caught up with the game time.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class NowNetwork : public Component {
 public:
  VESK_COMPONENT(NowNetwork)
  float interval = 1;  // seconds

  void on_start() override;
  // Without an active "on1" with an image it logs a line once and waits for one.
  void on_update() override;

 private:
  float nextTime = 0;  // game time of the next toggle
  bool reported_ = false;
};

}  // namespace vesk
