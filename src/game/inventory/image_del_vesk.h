// Room objects that follow progress: Kesi1..Kesi6 go once their flag is set, Kesi7 and Kesi8
// come. Until then they keep the scene's visibility; once set, the flag wins every frame.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class ImageDelVesk : public Component {
 public:
  VESK_COMPONENT(ImageDelVesk)
  Ref<Object> Kesi1;
  Ref<Object> Kesi2;
  Ref<Object> Kesi3;
  Ref<Object> Kesi4;
  Ref<Object> Kesi5;
  Ref<Object> Kesi6;
  Ref<Object> Kesi7;
  Ref<Object> Kesi8;

  // Flag 110 (sequence 2 began): Kesi1, Kesi3, Kesi4 off.
  void Del1vesk();
  // Flag 108: Kesi2 off.
  void Del2vesk();
  // Flag 111 (sequence 3 began): Kesi5 off.
  void Del3vesk();
  // Flag 113 (item 8 used): Kesi6 off.
  void Del4vesk();
  // Flag 114 (item 1 used in its second form): Kesi7, Kesi8 on.
  void Del5vesk();

  // Del1vesk .. Del5vesk in order.
  void on_update() override;
  // Follows the flags alone: nothing changes on its own.
  double next_update_due() const override { return World::kNever; }
};

}  // namespace vesk
