/*
 * Reads the music-off flag on every update and sets the two marks to opposite states, so a change
 * made elsewhere needs no notification.
 */
#include "game/sound/music_state_vesk.h"

#include "engine/object.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(MusicStateVesk, VESK_FIELD(OnMark), VESK_FIELD(OffMark))

void MusicStateVesk::on_update() {
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m) return;
  const bool off = m->flags[kFlagBgmOff];
  if (Object* o = OnMark.get()) o->set_active(!off);
  if (Object* o = OffMark.get()) o->set_active(off);
}

}  // namespace vesk
