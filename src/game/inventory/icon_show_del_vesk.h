// Shows each slot's icon while its item is held: obtained (flag n) and not used up (flag
// 20+n). Polled every frame, so icons follow any flag write and a continued game.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class IconShowDelVesk : public Component {
 public:
  VESK_COMPONENT(IconShowDelVesk)
  // The icons in slots 1..10.
  Ref<Object> Item1;
  Ref<Object> Item2;
  Ref<Object> Item3;
  Ref<Object> Item4;
  Ref<Object> Item5;
  Ref<Object> Item6;
  Ref<Object> Item7;
  Ref<Object> Item8;
  Ref<Object> Item9;
  Ref<Object> Item10;

  // Icon1SD .. Icon10SD: icon n active exactly while flag n is set and flag 20+n is clear.
  void CheckIcon(int item);

  // Icon1SD .. Icon10SD in order.
  void on_update() override;
  // Follows the flags alone: nothing changes on its own.
  double next_update_due() const override { return World::kNever; }
};

}  // namespace vesk
