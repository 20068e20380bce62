// Lets a scene's control play a configured sound number.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class Se_goVesk : public Component {
 public:
  VESK_COMPONENT(Se_goVesk)
  int noSE = 0;  // the sound number to play
  void Sego();
};

}  // namespace vesk
