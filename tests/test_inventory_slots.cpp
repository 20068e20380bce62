// The inventory bar's slots: which taps select, deselect or do nothing, the frames that follow
// the selection, the close control, and the selection cleared when the room opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/flags.h"
#include "game/inventory/item_waku_vesk.h"
#include "inventory_fixture.h"

namespace vesk {
namespace {

class Slots : public test::InventoryRoom {
 protected:
  void SetUp() override {
    open_room();
    frames();  // the start hook runs
    sounds();
  }
  // The slots whose selection flag is set, and the slots whose frame is shown.
  std::vector<int> selected() {
    std::vector<int> out;
    for (int n = 1; n <= 10; ++n)
      if (flags()[flag_selected(n)]) out.push_back(n);
    return out;
  }
  std::vector<int> framed() {
    std::vector<int> out;
    for (int n = 1; n <= 10; ++n)
      if (active("Waku" + std::to_string(n))) out.push_back(n);
    return out;
  }
  // A selection as the slots themselves leave it: flag and frame together.
  void select_directly(int slot) {
    flags()[flag_selected(slot)] = true;
    object("Waku" + std::to_string(slot)).set_active(true);
  }
};

struct TapCase {
  const char* name;
  std::vector<int> flags_on;  // besides the selection
  int selected_before;        // 0: none
  int tapped;
  std::vector<int> selected_after;
  std::vector<int> framed_after;
  std::vector<int> sounds;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

const TapCase kTaps[] = {
    {"EmptySlotIsSilent", {}, 0, 3, {}, {}, {}},
    {"SelectionFlagWithoutItemIsIgnored", {}, 4, 4, {4}, {4}, {}},
    {"HeldItemIsSelected", {3}, 0, 3, {3}, {3}, {8}},
    {"SelectedItemIsDeselected", {3}, 3, 3, {}, {}, {8}},
    {"OtherSlotTakesOverWithOneSound", {3, 7}, 7, 3, {3}, {3}, {8}},
    {"UsedUpItemIsSilent", {5, kFlagUsedUp5}, 0, 5, {}, {}, {}},
    {"UsedUpItemStaysSelected", {5, kFlagUsedUp5}, 5, 5, {5}, {5}, {}},
    {"OtherSlotClearsAUsedUpSelection", {5, kFlagUsedUp5, 2}, 5, 2, {2}, {2}, {8}},
    {"ItemReturnedInSecondFormIsSelectable", {1, kFlagItem1SecondForm}, 0, 1, {1}, {1}, {8}},
    {"LastSlot", {10}, 0, 10, {10}, {10}, {8}},
};

class SlotTaps : public Slots, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SlotTaps, FollowTheSlotRules) {
  const TapCase& c = GetParam();
  for (int f : c.flags_on) flags()[f] = true;
  if (c.selected_before) select_directly(c.selected_before);
  object("PanelItems").set_position({5000, 0, 0});
  char op[16];
  std::snprintf(op, sizeof op, "ITEM%02dwaku", c.tapped);
  call<ItemWakuVesk>(op);
  EXPECT_EQ(selected(), c.selected_after);
  EXPECT_EQ(framed(), c.framed_after);
  EXPECT_EQ(sounds(), c.sounds);
  EXPECT_EQ(object("PanelItems").position(), (Vec3{5000, 0, 0})) << "a tap leaves the close-up";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotTaps, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Each handler reaches its own slot's flags and frame: a slip in the names or the frame
// table shows as the wrong slot lighting up.
TEST_F(Slots, EveryHandlerActsOnItsOwnSlot) {
  for (int n = 1; n <= 10; ++n) flags()[flag_obtained(n)] = true;
  for (int n = 1; n <= 10; ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "ITEM%02dwaku", n);
    call<ItemWakuVesk>(name);
    EXPECT_EQ(selected(), std::vector<int>{n}) << name;
    EXPECT_EQ(framed(), std::vector<int>{n}) << name;
    std::snprintf(name, sizeof name, "ITEM%02dwakuOFF", n);
    call<ItemWakuVesk>(name);
    EXPECT_EQ(selected(), std::vector<int>{}) << name;
    EXPECT_EQ(framed(), std::vector<int>{}) << name;
    std::snprintf(name, sizeof name, "ITEM%02dwakuON", n);
    call<ItemWakuVesk>(name);
    EXPECT_EQ(selected(), std::vector<int>{n}) << name;
    EXPECT_EQ(framed(), std::vector<int>{n}) << name;
  }
  EXPECT_EQ(sounds().size(), 10u) << "only the taps sound, not ON and OFF";
}

TEST_F(Slots, DeselectTouchesOnlyItsSlot) {
  select_directly(2);
  select_directly(6);  // not a state the slots make, but OFF must not tidy up others
  call<ItemWakuVesk>("ITEM02wakuOFF");
  EXPECT_EQ(selected(), std::vector<int>{6});
  EXPECT_EQ(framed(), std::vector<int>{6});
}

struct CloseCase {
  const char* name;
  int selected_before;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class SlotClose : public Slots, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SlotClose, ClosesTheCloseUpAndClearsEverySelection) {
  set({2});
  if (GetParam().selected_before) select_directly(GetParam().selected_before);
  object("PanelItems").set_position({7500, 0, 0});
  call<ItemWakuVesk>("ITEM_CLOSE");
  EXPECT_EQ(object("PanelItems").position(), (Vec3{-2500, 0, 0}));
  EXPECT_EQ(selected(), std::vector<int>{});
  EXPECT_EQ(framed(), std::vector<int>{});
  EXPECT_EQ(sounds(), std::vector<int>{8});
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotClose,
                         ::testing::Values(CloseCase{"NothingSelected", 0},
                                           CloseCase{"SlotSelected", 2},
                                           CloseCase{"SelectionWithoutItem", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game saved with slot 5 in hand opens with nothing in hand, and the strip where the scene
// put it.
class SlotStart : public test::InventoryRoom {};

TEST_F(SlotStart, ClearsASavedSelection) {
  open_room([this] { set({5, kFlagSelected5, 3}); });
  frames();
  for (int n = 1; n <= 10; ++n) {
    EXPECT_FALSE(flags()[flag_selected(n)]) << n;
    EXPECT_FALSE(active("Waku" + std::to_string(n))) << n;
  }
  EXPECT_EQ(object("PanelItems").position(), (Vec3{12345, 0, 0}));
  EXPECT_TRUE(flags()[5]);
  EXPECT_EQ(sounds(), std::vector<int>{});
}

}  // namespace
}  // namespace vesk
