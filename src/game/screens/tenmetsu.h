// A blinker: the image of the object named "BATT" is shown and hidden in turn, once per
// interval of game time. After a long frame it toggles once a frame until it has caught up.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class Tenmetsu : public Component {
 public:
  VESK_COMPONENT(Tenmetsu)
  float interval = 1;  // seconds

  void on_start() override;
  // Without an active "BATT" with an image it logs a line once and waits for one.
  void on_update() override;

 private:
  float nextTime = 0;  // game time of the next toggle
  bool reported_ = false;
};

}  // namespace vesk
