/*
 * Passes this component's configured sound number to play_se on request.
 */
#include "game/sound/se_go2_vesk.h"

#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(Se_go2Vesk, VESK_FIELD(noSE), VESK_OP(Sego2))

void Se_go2Vesk::Sego2() { play_se(world(), noSE); }

}  // namespace vesk
