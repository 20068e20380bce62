#include "game/puzzles/veskbox4_answer.h"

namespace vesk {

VESK_TYPE(Veskbox4Answer, VESK_FIELD(PanelRooms), VESK_FIELD(boxButton), VESK_FIELD(boxPicture),
          VESK_FIELD(combination), VESK_OP(PushBotton1), VESK_OP(PushBotton2), VESK_OP(PushBotton3),
          VESK_OP(AnswerButton), VESK_OP(STAGE107))

void Veskbox4Answer::STAGE107() { show_target(); }

}  // namespace vesk
