/*
 * Adds the fourth dial's button, index 3, and STAGE022, which shows view 22 unchecked.
 */
#include "game/puzzles/veskbox2_answer.h"

namespace vesk {

VESK_TYPE(Veskbox2Answer, VESK_INHERIT(DialLock), VESK_OP(PushBotton4), VESK_OP(STAGE022))

void Veskbox2Answer::PushBotton4() { push(3); }
void Veskbox2Answer::STAGE022() { show_target(); }

}  // namespace vesk
