// Lock 4: three dials; opens once the first Idou07vesk has set flag 108.
#pragma once
#include "game/puzzles/dial_lock.h"

namespace vesk {

class Veskbox4Answer : public DialLock {
 public:
  VESK_COMPONENT(Veskbox4Answer)
  Veskbox4Answer() : DialLock(kVeskbox4) {}
  void STAGE107();  // the view behind the lock
};

}  // namespace vesk
