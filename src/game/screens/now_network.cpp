/*
 * The due time and the update both check the blink timer first, then the no-network flag.
 */
#include "game/screens/now_network.h"

#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(NowNetwork, VESK_FIELD(interval))

void NowNetwork::on_start() { blink_.start(world()); }

double NowNetwork::next_update_due() const {
  if (!blink_.due(world())) return blink_.next_due();
  veskFlagManager* m = veskFlagManager::Instance(world());
  // With a toggle overdue, 0 asks for a frame at once; a clear flag asks for none.
  return m && m->flags[kFlagNoNetwork] ? 0 : World::kNever;
}

void NowNetwork::on_update() {
  if (!blink_.due(world())) return;
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m || !m->flags[kFlagNoNetwork]) return;
  blink_.toggle(world(), "on1", interval, "NowNetwork");
}

}  // namespace vesk
