// The notice on the splash and the title that tells the player what became of their saved
// progress when the store could not be used as it is: it cannot be read (and why), or cannot be
// saved, or was damaged and started afresh; and that nothing was deleted. Each reason has a
// message object of its own (its texts localized like any label); on start the one that fits
// the store's status is shown on the panel, or nothing at all when the store is fine.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class StoreNoticeVesk : public Component {
 public:
  VESK_COMPONENT(StoreNoticeVesk)
  Ref<Object> Panel;  // shown behind whichever message applies
  Ref<Object> StartedAfresh;
  Ref<Object> ReadOnly;
  Ref<Object> InUse;
  Ref<Object> NotAFile;
  Ref<Object> NoAccess;
  Ref<Object> DiskFull;
  Ref<Object> Damaged;
  Ref<Object> CannotOpen;

  void on_start() override;
};

}  // namespace vesk
