/*
 * Keeps the selection flags and the frames drawn over the slots in step. A tap enters at
 * ToggleSlot, which checks that the item is usable and hands over to SelectSlot or DeselectSlot;
 * these two write the flag first and the frame after it, and can also be called directly as ops.
 * ITEM_CLOSE and the start of the scene clear all ten slots at once. Slot numbers run from 1 to 10
 * throughout, and the frame table and flag helpers convert them.
 */
#include "game/inventory/item_waku_vesk.h"

#include <cstdio>
#include <string>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/view_positions.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

namespace {
constexpr int kSlotCount = 10;
constexpr int kSoundClick = 8;

// Slot n is entry n - 1; frame() does the subtraction without a range check, so its callers must
// pass 1 to 10.
constexpr Ref<Object> ItemWakuVesk::*kFrames[kSlotCount] = {
    &ItemWakuVesk::Waku1, &ItemWakuVesk::Waku2, &ItemWakuVesk::Waku3, &ItemWakuVesk::Waku4,
    &ItemWakuVesk::Waku5, &ItemWakuVesk::Waku6, &ItemWakuVesk::Waku7, &ItemWakuVesk::Waku8,
    &ItemWakuVesk::Waku9, &ItemWakuVesk::Waku10};

bool is_slot(int slot) { return slot >= 1 && slot <= kSlotCount; }

// ITEMnnwaku, ITEMnnwakuON and ITEMnnwakuOFF for the ten slots, two-digit n.
void add_slot_ops(TypeInfo& t) {
  using Op = void (*)(Component&, float, int);
  struct Family {
    const char* suffix;
    Op fn;
  };
  const Family families[] = {
      {"waku", [](Component& c, float, int n) { static_cast<ItemWakuVesk&>(c).ToggleSlot(n); }},
      {"wakuON", [](Component& c, float, int n) { static_cast<ItemWakuVesk&>(c).SelectSlot(n); }},
      {"wakuOFF",
       [](Component& c, float, int n) { static_cast<ItemWakuVesk&>(c).DeselectSlot(n); }},
  };
  for (const Family& f : families)
    for (int n = 1; n <= kSlotCount; ++n) {
      // The longest name, ITEM10wakuOFF, takes 13 characters and the terminator.
      char name[24];
      std::snprintf(name, sizeof name, "ITEM%02d%s", n, f.suffix);
      t.ops.push_back(OpInfo{name, f.fn, n});
    }
}
}  // namespace

VESK_TYPE(ItemWakuVesk, VESK_FIELD(Waku1), VESK_FIELD(Waku2), VESK_FIELD(Waku3), VESK_FIELD(Waku4),
          VESK_FIELD(Waku5), VESK_FIELD(Waku6), VESK_FIELD(Waku7), VESK_FIELD(Waku8),
          VESK_FIELD(Waku9), VESK_FIELD(Waku10), VESK_FIELD(PanelItems), VESK_OP(ITEM_CLOSE),
          VESK_OPS(add_slot_ops))

Object* ItemWakuVesk::frame(int slot) const { return (this->*kFrames[slot - 1]).get(); }

void ItemWakuVesk::ToggleSlot(int slot) {
  if (!is_slot(slot)) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  const auto& flags = progress->flags;
  // An item not yet obtained or used up stays as it is, whatever its selection flag says.
  if (!flags[flag_obtained(slot)] || flags[flag_used_up(slot)]) return;
  const bool selected = flags[flag_selected(slot)];
  play_se(world(), kSoundClick);
  if (selected) {
    DeselectSlot(slot);
  } else {
    SelectSlot(slot);
  }
}

void ItemWakuVesk::SelectSlot(int slot) {
  if (!is_slot(slot)) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  // One pass both sets and clears: slot 3 makes flag 13 true and 11, 12 and 14 to 20 false, which
  // leaves a single selection whatever was set before.
  for (int n = 1; n <= kSlotCount; ++n) progress->flags[flag_selected(n)] = n == slot;
  for (int n = 1; n <= kSlotCount; ++n)
    if (Object* f = frame(n)) f->set_active(n == slot);
}

void ItemWakuVesk::DeselectSlot(int slot) {
  if (!is_slot(slot)) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  progress->flags[flag_selected(slot)] = false;
  if (Object* f = frame(slot)) f->set_active(false);
}

void ItemWakuVesk::ITEM_CLOSE() {
  play_se(world(), kSoundClick);
  if (Object* strip = PanelItems.get()) strip->set_position(kCloseupsClosed);
  clear_selection();
  hide_frames();
}

void ItemWakuVesk::on_start() {
  // Hiding the frames needs no manager, so it takes effect even if clear_selection finds none.
  hide_frames();
  clear_selection();
}

void ItemWakuVesk::hide_frames() {
  for (int n = 1; n <= kSlotCount; ++n)
    if (Object* f = frame(n)) f->set_active(false);
}

void ItemWakuVesk::clear_selection() {
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  // Clears flags 11 to 20 in memory; the stored copy keeps its values until progress is next
  // saved.
  for (int n = 1; n <= kSlotCount; ++n) progress->flags[flag_selected(n)] = false;
}

}  // namespace vesk
