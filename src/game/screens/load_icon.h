// A spinning loading icon: 80 degrees a second, the angle counted from the start and set as
// the icon's rotation on screen whatever its parents' rotations are.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class load_icon : public Component {
 public:
  VESK_COMPONENT(load_icon)

  void on_start() override;
  void on_update() override;

 private:
  float rotateAngle = 0;  // degrees, never wrapped
  int rotateSpeed = 0;    // degrees a second
};

}  // namespace vesk
