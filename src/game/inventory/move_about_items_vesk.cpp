#include "game/inventory/move_about_items_vesk.h"

#include <string>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/view_positions.h"

namespace vesk {

namespace {
// What opening item n needs and shows. Items 1 and 10 have a second form; once its flag is
// set they open on their second close-up.
struct OpenRow {
  int picked;       // the pickup flag: the item may be examined
  int second_form;  // 0: the item has one form
};

constexpr OpenRow kOpenRows[kItemCount] = {
    {kFlagItem1FirstForm, kFlagItem1SecondForm},
    {kFlagPicked2, 0},
    {kFlagPicked3, 0},
    {kFlagPicked4, 0},
    {kFlagPicked5, 0},
    {kFlagPicked6, 0},
    {kFlagPicked7, 0},
    {kFlagPicked8, 0},
    {kFlagItem9Made, 0},
    {kFlagPicked10, kFlagItem10SecondForm},
};

// OpenItem1 .. OpenItem10.
void add_open_ops(TypeInfo& t) {
  for (int n = 1; n <= kItemCount; ++n)
    t.ops.push_back(OpInfo{
        "OpenItem" + std::to_string(n),
        [](Component& c, float, int item) { static_cast<MoveAboutItemsVesk&>(c).OpenItem(item); },
        n});
}
}  // namespace

VESK_TYPE(MoveAboutItemsVesk, VESK_FIELD(PanelItems), VESK_OPS(add_open_ops),
          VESK_OPS(add_closeup_ops<&MoveAboutItemsVesk::ShowCloseup>))

void MoveAboutItemsVesk::OpenItem(int item) {
  if (item < 1 || item > kItemCount) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  const auto& flags = progress->flags;
  const OpenRow& row = kOpenRows[item - 1];
  // The used-up flags are not asked: a selection that outlived its item still opens it.
  if (!flags[flag_selected(item)] || !flags[row.picked]) return;
  const bool changed = row.second_form != 0 && flags[row.second_form];
  ShowCloseup(closeup_index(item, changed ? 2 : 1));
}

void MoveAboutItemsVesk::ShowCloseup(int index) { show_closeup_on(PanelItems, index); }

}  // namespace vesk
