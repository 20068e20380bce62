#include "game/puzzles/veskbox2_answer.h"

namespace vesk {

VESK_TYPE(Veskbox2Answer, VESK_FIELD(PanelRooms), VESK_FIELD(boxButton), VESK_FIELD(boxPicture),
          VESK_FIELD(combination), VESK_OP(PushBotton1), VESK_OP(PushBotton2), VESK_OP(PushBotton3),
          VESK_OP(PushBotton4), VESK_OP(AnswerButton), VESK_OP(STAGE022))

void Veskbox2Answer::PushBotton4() { push(3); }
void Veskbox2Answer::STAGE022() { show_target(); }

}  // namespace vesk
