#include "game/puzzles/veskbox1_answer.h"

namespace vesk {

VESK_TYPE(Veskbox1Answer, VESK_FIELD(PanelRooms), VESK_FIELD(boxButton), VESK_FIELD(boxPicture),
          VESK_FIELD(combination), VESK_OP(PushBotton1), VESK_OP(PushBotton2), VESK_OP(PushBotton3),
          VESK_OP(AnswerButton), VESK_OP(STAGE017))

void Veskbox1Answer::STAGE017() { show_target(); }

}  // namespace vesk
