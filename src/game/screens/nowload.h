// A loading notice that goes away on its own: the object named "NowLoading" is deactivated
// once more than Del_time seconds of frames have passed.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class nowload : public Component {
 public:
  VESK_COMPONENT(nowload)
  float Del_time = 0;  // seconds

  // Finds the notice; without one it logs a line and does nothing from then on.
  void on_start() override;
  void on_update() override;
  // When the notice goes: the frame whose time takes the count past Del_time.
  double next_update_due() const override;

 private:
  Ref<Object> loadingImg;
  float time = 0;  // frame times summed since the start
};

}  // namespace vesk
