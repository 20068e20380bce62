#include "game/puzzles/veskbox3_answer.h"

namespace vesk {

VESK_TYPE(Veskbox3Answer, VESK_FIELD(PanelRooms), VESK_FIELD(boxButton), VESK_FIELD(boxPicture),
          VESK_FIELD(combination), VESK_OP(PushBotton1), VESK_OP(PushBotton2), VESK_OP(PushBotton3),
          VESK_OP(PushBotton4), VESK_OP(AnswerButton), VESK_OP(STAGE024))

void Veskbox3Answer::PushBotton4() { push(3); }
void Veskbox3Answer::STAGE024() { show_target(); }

}  // namespace vesk
