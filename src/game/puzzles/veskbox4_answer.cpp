/*
 * Adds STAGE107, which shows view 107 without checking the dials.
 */
#include "game/puzzles/veskbox4_answer.h"

namespace vesk {

VESK_TYPE(Veskbox4Answer, VESK_INHERIT(DialLock), VESK_OP(STAGE107))

void Veskbox4Answer::STAGE107() { show_target(); }

}  // namespace vesk
