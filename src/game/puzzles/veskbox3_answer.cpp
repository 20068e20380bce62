/*
 * Adds the fourth dial's button, index 3, and STAGE024, which shows view 24 unchecked.
 */
#include "game/puzzles/veskbox3_answer.h"

namespace vesk {

VESK_TYPE(Veskbox3Answer, VESK_INHERIT(DialLock), VESK_OP(PushBotton4), VESK_OP(STAGE024))

void Veskbox3Answer::PushBotton4() { push(3); }
void Veskbox3Answer::STAGE024() { show_target(); }

}  // namespace vesk
