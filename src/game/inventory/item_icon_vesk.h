// Hides the first-form pictures of items 1 and 10 once the item has changed form. It never
// shows them again: their look before the change is the scene's.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class ItemIconVesk : public Component {
 public:
  VESK_COMPONENT(ItemIconVesk)
  Ref<Object> Icon1_1;   // item 1, first form
  Ref<Object> Icon10_1;  // item 10, first form

  // Checks, not close-ups: they move no strip.
  // Flag 79 set: Icon1_1 off.
  void ITEM1_1();
  // Flag 104 set: Icon10_1 off.
  void ITEM10_1();

  // ITEM1_1, then ITEM10_1.
  void on_update() override;
  // Follows the flags alone: nothing changes on its own.
  double next_update_due() const override { return World::kNever; }
};

}  // namespace vesk
