/*
 * Polls the blink each frame and toggles the image only when it is due.
 */
#include "game/screens/tenmetsu.h"

#include "engine/world.h"

namespace vesk {

VESK_TYPE(Tenmetsu, VESK_FIELD(interval))

void Tenmetsu::on_start() { blink_.start(world()); }

void Tenmetsu::on_update() {
  if (blink_.due(world())) blink_.toggle(world(), "BATT", interval, "Tenmetsu");
}

}  // namespace vesk
