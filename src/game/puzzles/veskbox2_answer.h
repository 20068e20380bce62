// Lock 2: four dials, no guard.
#pragma once
#include "game/puzzles/dial_lock.h"

namespace vesk {

class Veskbox2Answer : public DialLock {
 public:
  VESK_COMPONENT(Veskbox2Answer)
  Veskbox2Answer() : DialLock(kVeskbox2) {}
  void PushBotton4();
  void STAGE022();  // the view behind the lock
};

}  // namespace vesk
