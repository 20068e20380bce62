// The engine's demo scene controller: counts presses of its button.
#pragma once
#include "engine/reflect.h"
#include "engine/ui.h"

namespace vesk {

class DemoVesk : public Component {
 public:
  VESK_COMPONENT(DemoVesk)
  Ref<UiLabel> caption;
  void Press();

 private:
  int presses_ = 0;
};

}  // namespace vesk
