// The no-network marker: while progress flag 0 (no network) is set, the image of the object
// named "on1" is shown and hidden in turn, once per interval of game time (the rule in
// blink.h). While the flag is clear nothing happens, so after a long time online it first
// toggles once a frame until it has caught up with the game time.
#pragma once
#include "engine/reflect.h"
#include "game/screens/blink.h"

namespace vesk {

class NowNetwork : public Component {
 public:
  VESK_COMPONENT(NowNetwork)
  float interval = 1;  // seconds

  void on_start() override;
  void on_update() override;
  // The next toggle while the network is missing; nothing while it is there.
  double next_update_due() const override;

 private:
  Blink blink_;
};

}  // namespace vesk
