// Room objects that follow one progress flag both ways, every frame: `shown` are active while
// the flag is set and inactive while it is clear, `hidden` the other way round. The room uses
// it for things the player opens or lights whose open state is drawn as an overlay, so they
// are drawn as the flags say after a move and after a continue alike.
#pragma once
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class FlagShowVesk : public Component {
 public:
  VESK_COMPONENT(FlagShowVesk)
  int flag = -1;
  std::vector<Ref<Object>> shown;
  std::vector<Ref<Object>> hidden;

  void on_create() override;  // reports a flag that is not a progress flag
  void on_update() override;
  // Follows the flags alone: nothing changes on its own.
  double next_update_due() const override { return World::kNever; }
};

}  // namespace vesk
