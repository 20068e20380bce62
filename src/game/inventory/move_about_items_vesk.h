// The close-up viewer: shows the item in hand on the PanelItems strip, in its current form,
// and offers every close-up by name for the scene's controls. Closing is ItemWakuVesk's.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class MoveAboutItemsVesk : public Component {
 public:
  VESK_COMPONENT(MoveAboutItemsVesk)
  Ref<Object> PanelItems;  // the close-up strip

  // OpenItem1 .. OpenItem10: close-up 1 of item n (close-up 2 for items 1 and 10 once they
  // changed form) if item n is in hand and its pickup flag is set; otherwise nothing.
  void OpenItem(int item);
  // ITEM1_1 .. ITEM10_12: the strip to close-up k, unconditionally.
  void ShowCloseup(int index);
};

}  // namespace vesk
