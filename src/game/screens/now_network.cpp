/*
 * Blinks a marker while the shared no-network flag is set.
 */
#include "game/screens/now_network.h"

#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(NowNetwork, VESK_FIELD(interval))

void NowNetwork::on_start() { blink_.start(world()); }

void NowNetwork::on_update() {
  if (!blink_.due(world())) return;
  veskFlagManager* m = veskFlagManager::Instance(world());
  // Returning before the toggle leaves the blink due, hence the catching up once the flag is set.
  if (!m || !m->flags[kFlagNoNetwork]) return;
  blink_.toggle(world(), "on1", interval, "NowNetwork");
}

}  // namespace vesk
