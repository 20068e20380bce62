// A second control-driven sound, so one object can carry two configured numbers.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class Se_go2Vesk : public Component {
 public:
  VESK_COMPONENT(Se_go2Vesk)
  int noSE = 0;  // the sound number to play
  void Sego2();
};

}  // namespace vesk
