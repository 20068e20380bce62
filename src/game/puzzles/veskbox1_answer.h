// Lock 1: three dials; opens only once lock 3 has set flag 106.
#pragma once
#include "game/puzzles/dial_lock.h"

namespace vesk {

class Veskbox1Answer : public DialLock {
 public:
  VESK_COMPONENT(Veskbox1Answer)
  Veskbox1Answer() : DialLock(kVeskbox1) {}
  void STAGE017();  // the view behind the lock
};

}  // namespace vesk
