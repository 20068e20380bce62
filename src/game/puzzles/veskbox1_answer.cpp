/*
 * Adds STAGE017, which shows view 17 without checking the dials.
 */
#include "game/puzzles/veskbox1_answer.h"

namespace vesk {

VESK_TYPE(Veskbox1Answer, VESK_INHERIT(DialLock), VESK_OP(STAGE017))

void Veskbox1Answer::STAGE017() { show_target(); }

}  // namespace vesk
