// The inventory bar's selection. Slot n always holds item n; tapping a slot takes its item in
// hand or puts it back, and a frame is drawn over the slot in hand. The selection is flags
// 11..20 (at most one set), so the item uses and the close-up viewer can test it.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class ItemWakuVesk : public Component {
 public:
  VESK_COMPONENT(ItemWakuVesk)
  // The frames over slots 1..10.
  Ref<Object> Waku1;
  Ref<Object> Waku2;
  Ref<Object> Waku3;
  Ref<Object> Waku4;
  Ref<Object> Waku5;
  Ref<Object> Waku6;
  Ref<Object> Waku7;
  Ref<Object> Waku8;
  Ref<Object> Waku9;
  Ref<Object> Waku10;
  // The close-up strip, moved here only to its closed position.
  Ref<Object> PanelItems;

  // ITEM01waku .. ITEM10waku: with sound 8, selects slot n alone if it is not selected, else
  // deselects it; nothing, and silence, while item n is not held or is used up.
  void ToggleSlot(int slot);
  // ITEM01wakuON .. ITEM10wakuON: flag 10+n and frame n on, the nine others off.
  void SelectSlot(int slot);
  // ITEM01wakuOFF .. ITEM10wakuOFF: flag 10+n and frame n off, nothing else.
  void DeselectSlot(int slot);
  // Sound 8, the close-up strip to its closed position, and no slot selected.
  void ITEM_CLOSE();

  // Nothing in hand when the room opens, even in a continued game saved with a selection.
  void on_start() override;

 private:
  Object* frame(int slot) const;
  void hide_frames();
  void clear_selection();
};

}  // namespace vesk
