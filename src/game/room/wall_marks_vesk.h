// The marks under a wall view: one dot per wall of the place the player stands in, in the
// order the right arrow turns through them, the wall faced drawn full. They tell that a place
// has more walls than the one on screen. They follow the view strip only: no flag, no sound.
#pragma once
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class WallMarksVesk : public Component {
 public:
  VESK_COMPONENT(WallMarksVesk)
  Ref<Object> PanelRooms;
  // The row of marks; its children Mark1..Mark4 each hold an `On` child, the full dot.
  Ref<Object> Marks;

  void on_update() override;
  // The strip only moves through input, delayed calls and slides, each of which runs a frame.
  double next_update_due() const override { return World::kNever; }

 private:
  int shown_view_ = -1;
};

}  // namespace vesk
