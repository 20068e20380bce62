/*
 * Creation opens one player under the object's name, the operations drive it directly, and
 * disabling the component stops it if it still plays.
 */
#include "game/room/music_player_vesk.h"

#include "engine/world.h"

namespace vesk {

VESK_TYPE(MusicPlayerVesk, VESK_FIELD(player), VESK_OP(Play), VESK_OP(Stop))

void MusicPlayerVesk::on_create() { player.open(services().audio, object().name()); }

void MusicPlayerVesk::on_disable() {
  if (player.playing()) player.stop();
}

void MusicPlayerVesk::Play() { player.play(); }
void MusicPlayerVesk::Stop() { player.stop(); }
bool MusicPlayerVesk::playing() const { return player.playing(); }

}  // namespace vesk
