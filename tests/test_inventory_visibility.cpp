// Icons, form pictures and room objects that follow the flags: right from the first frame of
// a continued game, within a frame of a flag write, and the flag wins over anything else.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/core/flags.h"
#include "game/inventory/icon_show_del_vesk.h"
#include "game/inventory/image_del_vesk.h"
#include "game/inventory/item_icon_vesk.h"
#include "inventory_fixture.h"

namespace vesk {
namespace {

// Sets flags, lets a frame run and reads which numbered objects are active. AfterContinue sends
// the flags through the store and loads them as the room opens, while DuringPlay changes them in a
// room already running. Objects catch up with a flag only when a frame runs or a check is called
// by name, so the order of write, frames() and expectation matters. Item icons follow their flags
// both ways; the Kesi objects and the form pictures are changed by a set flag and left alone by a
// clear one.
class Visibility : public test::InventoryRoom {
 protected:
  // Tries prefix1 up to prefix<count> and returns the numbers of the active ones in rising order,
  // so results compare directly with the lists in the tables.
  std::vector<int> shown(const char* prefix, int count) {
    std::vector<int> out;
    for (int n = 1; n <= count; ++n)
      if (active(prefix + std::to_string(n))) out.push_back(n);
    return out;
  }
  std::vector<int> icons() { return shown("Item", 10); }
  std::vector<int> kesi() { return shown("Kesi", 8); }
};

struct ContinueCase {
  const char* name;
  // Flag numbers. A bare 1 to 10 is the flag that the item of that number was obtained, so {3, 5,
  // kFlagUsedUp5} leaves only icon 3.
  std::vector<int> saved;
  std::vector<int> icons;
  bool icon1_1, icon10_1;  // first-form pictures still shown
  std::vector<int> kesi;
};
void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ContinueCase kContinues[] = {
    {"NewGame", {}, {}, true, true, {1, 2, 3, 4, 5, 6}},
    {"HeldAndUsedUp", {3, 5, kFlagUsedUp5}, {3}, true, true, {1, 2, 3, 4, 5, 6}},
    {"UsedUpNeverObtained", {kFlagUsedUp4}, {}, true, true, {1, 2, 3, 4, 5, 6}},
    {"Item1Used", {1, kFlagItem1FirstForm, kFlagUsedUp1}, {}, true, true, {1, 2, 3, 4, 5, 6}},
    {"Item1Returned", {1, kFlagItem1FirstForm, kFlagItem1SecondForm},
     {1}, false, true, {1, 2, 3, 4, 5, 6}},
    {"Item10SecondForm", {10, kFlagPicked10, kFlagItem10SecondForm},
     {10}, true, false, {1, 2, 3, 4, 5, 6}},
    {"Combined", {5, 6, 9, kFlagUsedUp5, kFlagUsedUp6, kFlagItem9Made},
     {9}, true, true, {1, 2, 3, 4, 5, 6}},
    {"Sequence2Began", {kFlagSequence2Started}, {}, true, true, {2, 5, 6}},
    {"Idou07Visited", {kFlagIdou07Visited}, {}, true, true, {1, 3, 4, 5, 6}},
    {"Sequence3Began", {kFlagSequence3Started}, {}, true, true, {1, 2, 3, 4, 6}},
    {"Item8Used", {8, kFlagUsedUp8, kFlagItem8Used}, {}, true, true, {1, 2, 3, 4, 5}},
    {"Item1SecondFormUsed", {1, kFlagUsedUp1, kFlagItem1SecondForm, kFlagItem1SecondFormUsed},
     {}, false, true, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"LateGame", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                  kFlagUsedUp1, kFlagUsedUp5, kFlagUsedUp6, kFlagUsedUp7, kFlagUsedUp8,
                  kFlagItem1SecondForm, kFlagItem10SecondForm, kFlagIdou07Visited,
                  kFlagSequence2Started, kFlagSequence3Started, kFlagItem8Used,
                  kFlagItem1SecondFormUsed},
     {2, 3, 4, 9, 10}, false, false, {7, 8}},
};
// clang-format on

class AfterContinue : public Visibility, public ::testing::WithParamInterface<ContinueCase> {};

// The save as the menu writes it, read back by the title's continue before the room opens.
TEST_P(AfterContinue, FirstFrameShowsTheSavedState) {
  const ContinueCase& c = GetParam();
  for (int f : c.saved) store_->set(progress_key(f), 1);
  // The flags must be in the store before the room opens, since load_progress runs inside the
  // open_room callback below.
  ASSERT_TRUE(store_->commit());
  open_room([this] {
    // The reset has to come before the load: the other way round it would wipe the flags just
    // read.
    veskFlagManager::Instance(world_)->ResetFlags();
    load_progress(world_);
  });
  frames();
  EXPECT_EQ(icons(), c.icons);
  // Checked apart from the icons, because the two do not go together: in Item1Used the icon of
  // item 1 is gone while Icon1_1 is still active.
  EXPECT_EQ(active("Icon1_1"), c.icon1_1);
  EXPECT_EQ(active("Icon10_1"), c.icon10_1);
  // In LateGame, sequence 2 hides 1, 3 and 4, Idou07 hides 2, sequence 3 hides 5 and the use of
  // item 8 hides 6, while the use of item 1's second form shows 7 and 8.
  EXPECT_EQ(kesi(), c.kesi);
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterContinue, ::testing::ValuesIn(kContinues),
                         [](const auto& info) { return std::string(info.param.name); });

class DuringPlay : public Visibility {
 protected:
  void SetUp() override {
    open_room();
    frames();
  }
};

TEST_F(DuringPlay, IconsFollowFlagsWithinAFrame) {
  set({3});
  frames();
  EXPECT_EQ(icons(), std::vector<int>{3});
  set({kFlagUsedUp3});
  frames();
  EXPECT_EQ(icons(), std::vector<int>{});
  // Flag 3 is still set from the start of the test, so clearing the used-up flag is enough to
  // bring the icon back.
  flags()[kFlagUsedUp3] = false;  // returned to the player
  frames();
  EXPECT_EQ(icons(), std::vector<int>{3});
}

TEST_F(DuringPlay, FlagsWinOverOtherWrites) {
  set({kFlagSequence2Started, kFlagItem1SecondFormUsed});
  frames();
  // These three writes each contradict the flags, and the next frame has to undo them.
  object("Kesi1").set_active(true);
  object("Kesi7").set_active(false);
  object("Item4").set_active(true);  // item 4 not obtained
  frames();
  EXPECT_FALSE(active("Kesi1"));
  EXPECT_TRUE(active("Kesi7"));
  EXPECT_FALSE(active("Item4"));
}

// No flag is set, and each object is put opposite to its new-game state, so a check that acted on
// a clear flag would show. Icon1_1 is left as it was for comparison.
TEST_F(DuringPlay, ClearFlagsLeaveObjectsAlone) {
  object("Kesi7").set_active(true);
  object("Kesi2").set_active(false);
  object("Icon10_1").set_active(false);
  frames(2);
  EXPECT_TRUE(active("Kesi7"));
  EXPECT_FALSE(active("Kesi2"));
  EXPECT_FALSE(active("Icon10_1"));
  EXPECT_TRUE(active("Icon1_1"));
}

TEST_F(DuringPlay, FormPicturesAreNeverShownAgain) {
  set({kFlagItem1SecondForm});
  frames();
  // Unlike an item icon, a form picture does not come back when its flag is cleared.
  flags()[kFlagItem1SecondForm] = false;
  frames();
  EXPECT_FALSE(active("Icon1_1"));
}

// The checks by name, each on its own objects only. ItemIconVesk's ITEM1_1 and ITEM10_1 are
// checks: the close-up strip stays.
TEST_F(DuringPlay, ChecksByNameTouchOnlyTheirObjects) {
  set({7, kFlagSequence3Started, kFlagItem1SecondForm, kFlagItem10SecondForm});
  const Vec3 strip = object("PanelItems").position();
  // No frame runs after set() in this test, so each change seen below comes from the one check
  // called by name.
  call<IconShowDelVesk>("Icon7SD");
  EXPECT_EQ(icons(), std::vector<int>{7});
  call<ImageDelVesk>("Del3vesk");
  EXPECT_EQ(kesi(), (std::vector<int>{1, 2, 3, 4, 6}));
  call<ItemIconVesk>("ITEM10_1");
  // Its flag is set too, but only ITEM10_1 has been called so far; Icon1_1 goes with the ITEM1_1
  // call below.
  EXPECT_TRUE(active("Icon1_1"));
  EXPECT_FALSE(active("Icon10_1"));
  call<ItemIconVesk>("ITEM1_1");
  EXPECT_FALSE(active("Icon1_1"));
  // MoveAboutItemsVesk has operations of the same two names that do move the strip, so a call that
  // reached the wrong class would show here.
  EXPECT_EQ(object("PanelItems").position(), strip);
}

}  // namespace
}  // namespace vesk
