// Marks the music window's active button, On or Off, from progress flag 149 every frame: the
// marked button is lit and carries a dot, so the state reads at a glance in every language
// (in Traditional Chinese the two words alone look much alike).
#pragma once
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class MusicStateVesk : public Component {
 public:
  VESK_COMPONENT(MusicStateVesk)
  Ref<Object> OnMark;   // shown while music is on
  Ref<Object> OffMark;  // shown while music is off
  void on_update() override;
  // Follows the flags alone: nothing changes on its own.
  double next_update_due() const override { return World::kNever; }
};

}  // namespace vesk
