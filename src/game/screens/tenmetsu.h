// A blinker: the image of the object named "BATT" is shown and hidden in turn, once per
// interval of game time (the rule in blink.h).
#pragma once
#include "engine/reflect.h"
#include "game/screens/blink.h"

namespace vesk {

class Tenmetsu : public Component {
 public:
  VESK_COMPONENT(Tenmetsu)
  float interval = 1;  // seconds

  void on_start() override;
  void on_update() override;
  double next_update_due() const override { return blink_.next_due(); }

 private:
  Blink blink_;
};

}  // namespace vesk
