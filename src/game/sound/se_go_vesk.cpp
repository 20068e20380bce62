/*
 * Passes this component's configured sound number to play_se on request.
 */
#include "game/sound/se_go_vesk.h"

#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(Se_goVesk, VESK_FIELD(noSE), VESK_OP(Sego))

void Se_goVesk::Sego() { play_se(world(), noSE); }

}  // namespace vesk
