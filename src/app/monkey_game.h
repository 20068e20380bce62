// What random play is told of this game: its scenes, its advertisement covers, the slot
// selection's rule, and which controls lead on.
#pragma once
#include "tools/monkey.h"

namespace vesk {

MonkeyGame vesk_monkey_game();

}  // namespace vesk
