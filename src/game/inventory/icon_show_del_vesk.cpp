/*
 * Turns two flags per item into the visibility of its icon. The update pass runs the same
 * CheckIcon that the ops Icon1SD to Icon10SD reach by name, so both apply one rule.
 */
#include "game/inventory/icon_show_del_vesk.h"

#include <string>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

namespace {
constexpr int kIconCount = 10;

// Entry n - 1 belongs to slot n, so the order here must stay that of the items.
constexpr Ref<Object> IconShowDelVesk::*kIcons[kIconCount] = {
    &IconShowDelVesk::Item1, &IconShowDelVesk::Item2, &IconShowDelVesk::Item3,
    &IconShowDelVesk::Item4, &IconShowDelVesk::Item5, &IconShowDelVesk::Item6,
    &IconShowDelVesk::Item7, &IconShowDelVesk::Item8, &IconShowDelVesk::Item9,
    &IconShowDelVesk::Item10};

// Icon1SD .. Icon10SD.
void add_icon_checks(TypeInfo& t) {
  for (int n = 1; n <= kIconCount; ++n)
    t.ops.push_back(OpInfo{
        "Icon" + std::to_string(n) + "SD",
        [](Component& c, float, int item) { static_cast<IconShowDelVesk&>(c).CheckIcon(item); },
        n});
}
}  // namespace

VESK_TYPE(IconShowDelVesk, VESK_FIELD(Item1), VESK_FIELD(Item2), VESK_FIELD(Item3),
          VESK_FIELD(Item4), VESK_FIELD(Item5), VESK_FIELD(Item6), VESK_FIELD(Item7),
          VESK_FIELD(Item8), VESK_FIELD(Item9), VESK_FIELD(Item10), VESK_OPS(add_icon_checks))

void IconShowDelVesk::CheckIcon(int item) {
  // Keeps the table index within 0..9; item 0 would read before the first entry.
  if (item < 1 || item > kIconCount) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  // Item 5 reads flags 5 and 25: with both set the icon is off, though the item was obtained.
  const bool held = progress->flags[flag_obtained(item)] && !progress->flags[flag_used_up(item)];
  // Written every frame, changed or not: whatever else touched the icon, the flags win.
  if (Object* icon = (this->*kIcons[item - 1]).get()) icon->set_active(held);
}

void IconShowDelVesk::on_update() {
  for (int n = 1; n <= kIconCount; ++n) CheckIcon(n);
}

}  // namespace vesk
