// Lock 3: four dials; opens once item 4 has been used a third time (flag 109) and sets flag 106.
#pragma once
#include "game/puzzles/dial_lock.h"

namespace vesk {

class Veskbox3Answer : public DialLock {
 public:
  VESK_COMPONENT(Veskbox3Answer)
  Veskbox3Answer() : DialLock(kVeskbox3) {}
  void PushBotton4();
  void STAGE024();  // the view behind the lock
};

}  // namespace vesk
