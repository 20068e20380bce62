// The close-up viewer: which close-up each OpenItem row shows for the flags of the item in
// hand, both forms of items 1 and 10, and the direct close-up operations.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "game/core/flags.h"
#include "game/inventory/move_about_items_vesk.h"
#include "inventory_fixture.h"

namespace vesk {
namespace {

// Calls operations of MoveAboutItemsVesk by name in an opened room and reads where PanelItems, the
// strip, ends up. The OpenItem operations choose a place by the flags a case sets first, while the
// ITEM operations each go to a fixed place. No case expects a move to 12345, so a strip still
// there was not moved. The last test needs no room: it checks names in the type's own table.
constexpr float kAuthored = 12345;  // where the scene puts the strip

class CloseUp : public test::InventoryRoom {
 protected:
  void SetUp() override {
    open_room();
    frames();  // the slots clear the selection on start; the cases set theirs after
    sounds();
  }
  float strip_x() { return object("PanelItems").position().x; }
};

struct OpenCase {
  const char* name;
  std::vector<int> flags_on;
  int item;
  // Empty and 0 differ: 0 is the place of item 1's first form, a real move away from kAuthored.
  std::optional<float> x;  // none: the strip stays
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of its raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Places are 2500 apart: item 8 starts at 52500 and item 9 at 62500, so item 8 has 10000 / 2500 =
// 4 of them.
const OpenCase kOpens[] = {
    {"Item1FirstForm", {kFlagSelected1, kFlagItem1FirstForm}, 1, 0},
    {"Item1SecondForm", {kFlagSelected1, kFlagItem1FirstForm, kFlagItem1SecondForm}, 1, 2500},
    {"Item1SecondFormWithoutFirstPickup", {kFlagSelected1, kFlagItem1SecondForm}, 1, {}},
    {"Item1NotInHand", {kFlagItem1FirstForm, kFlagItem1SecondForm}, 1, {}},
    {"Item2", {kFlagSelected2, kFlagPicked2}, 2, 7500},
    {"Item2NotPicked", {kFlagSelected2, kFlagObtained2}, 2, {}},
    {"Item2WhileItem3InHand", {kFlagSelected3, kFlagPicked2, kFlagPicked3}, 2, {}},
    {"Item2UsedUpIsNotAsked", {kFlagSelected2, kFlagPicked2, kFlagUsedUp2}, 2, 7500},
    {"Item3", {kFlagSelected3, kFlagPicked3}, 3, 15000},
    {"Item4", {kFlagSelected4, kFlagPicked4}, 4, 22500},
    {"Item5", {kFlagSelected5, kFlagPicked5}, 5, 30000},
    {"Item6", {kFlagSelected6, kFlagPicked6}, 6, 37500},
    {"Item7", {kFlagSelected7, kFlagPicked7}, 7, 45000},
    {"Item8", {kFlagSelected8, kFlagPicked8}, 8, 52500},
    {"Item9Combined", {kFlagSelected9, kFlagItem9Made}, 9, 62500},
    {"Item9PickedUpAloneIsIgnored",
     {kFlagSelected9, kFlagObtained9, kFlagItem9get1quilDone},
     9,
     {}},
    {"Item10FirstForm", {kFlagSelected10, kFlagPicked10}, 10, 72500},
    {"Item10SecondForm", {kFlagSelected10, kFlagPicked10, kFlagItem10SecondForm}, 10, 75000},
    {"Item10SecondFormWithoutPickup", {kFlagSelected10, kFlagItem10SecondForm}, 10, {}},
};

class OpenItemRows : public CloseUp, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenItemRows, ShowTheRowsCloseUp) {
  const OpenCase& c = GetParam();
  set(c.flags_on);
  // Taken after set(), so the row's own flags do not count as writes by the operation.
  const auto before = flags();
  call<MoveAboutItemsVesk>("OpenItem" + std::to_string(c.item));
  EXPECT_EQ(strip_x(), c.x.value_or(kAuthored));
  EXPECT_EQ(object("PanelItems").position().y, 0);
  EXPECT_EQ(flags(), before) << "opening writes no flag, the selection included";
  EXPECT_EQ(sounds(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenItemRows, ::testing::ValuesIn(kOpens),
                         [](const auto& info) { return std::string(info.param.name); });

// Every item is held or made here but no selection flag is set, so the selection alone is what
// keeps the strip still.
TEST_F(CloseUp, NothingOpensWithNothingInHand) {
  for (int f : {kFlagItem1FirstForm, kFlagItem1SecondForm, kFlagPicked2, kFlagPicked3, kFlagPicked4,
                kFlagPicked5, kFlagPicked6, kFlagPicked7, kFlagPicked8, kFlagItem9Made,
                kFlagPicked10, kFlagItem10SecondForm})
    flags()[f] = true;
  for (int n = 1; n <= 10; ++n) {
    call<MoveAboutItemsVesk>("OpenItem" + std::to_string(n));
    EXPECT_EQ(strip_x(), kAuthored) << n;
  }
}

// The viewer's own close-up operations, by name: ends, both sides of an item boundary and
// the two forms the OpenItem rows rely on.
TEST_F(CloseUp, CloseUpOperationsMoveTheStrip) {
  const struct {
    const char* op;
    float x;
  } cases[] = {{"ITEM1_1", 0},     {"ITEM1_2", 2500},   {"ITEM1_3", 5000},   {"ITEM2_1", 7500},
               {"ITEM7_3", 50000}, {"ITEM8_1", 52500},  {"ITEM8_4", 60000},  {"ITEM9_1", 62500},
               {"ITEM9_4", 70000}, {"ITEM10_1", 72500}, {"ITEM10_2", 75000}, {"ITEM10_12", 100000}};
  for (const auto& c : cases) {
    // Put back before each operation, so one that does nothing cannot pass on the place left by
    // the case before it.
    object("PanelItems").set_position({kAuthored, 0, 0});
    call<MoveAboutItemsVesk>(c.op);
    EXPECT_EQ(object("PanelItems").position(), (Vec3{c.x, 0, 0})) << c.op;
  }
  EXPECT_EQ(sounds(), std::vector<int>{});
}

TEST(CloseUpTable, HoldsEveryOperationOnce) {
  const TypeInfo& t = MoveAboutItemsVesk::static_type();
  int closeups = 0, opens = 0;
  for (const OpInfo& op : t.ops) {
    if (op.name.rfind("ITEM", 0) == 0) ++closeups;
    if (op.name.rfind("OpenItem", 0) == 0) ++opens;
  }
  // Places run from 0 to 100000 in steps of 2500, which makes 100000 / 2500 + 1 = 41.
  EXPECT_EQ(closeups, 41);
  EXPECT_EQ(opens, 10);
  for (const char* name : {"ITEM4_3", "ITEM10_11", "OpenItem1", "OpenItem10"})
    EXPECT_NE(t.find_op(name), nullptr) << name;
  // Names just outside the table: past the last close-up of items 4 and 10, an item 0, a leading
  // zero and an eleventh item.
  for (const char* name : {"ITEM4_4", "ITEM10_13", "ITEM0_1", "ITEM01_1", "OpenItem11"})
    EXPECT_EQ(t.find_op(name), nullptr) << name;
}

}  // namespace
}  // namespace vesk
