// The room controller's pickups, uses, key sequence and endings. Flags, views and sounds are
// numbers here on purpose: the rows are checked against the room's design tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/room/moves_vesk.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"
#include "trace_recorder.h"

using namespace vesk;

namespace {

// Marks a row that must leave the room strip at kUntouched. The test looks for it before
// converting, so 0 never reaches view_position.
constexpr int kNoView = 0;
// The same mark for the close-up strip, kept away from closeup_position by the same kind of check.
constexpr int kNoCloseup = -1;

// One call of one operation and everything it may change. The rows fill these fields by position,
// so inserting a field in the middle shifts the meaning of the values after it.
struct ItemCase {
  const char* op;
  std::vector<int> flags;   // set before; all others clear
  std::vector<int> sets;    // true afterwards
  std::vector<int> clears;  // false afterwards; every flag not named keeps its value
  std::vector<int> sounds;
  int view;
  int closeup;
  std::vector<int> hidden;  // slots whose frame the operation deactivates
};

// Builds the test name from the operation and the flags set beforehand: Item1get2vesk with flag 21
// becomes Item1get2vesk_21, and without flags Item1get2vesk_none. GoogleTest needs names that are
// unique within the suite, so two rows may not share both operation and flag list.
std::string case_name(const ::testing::TestParamInfo<ItemCase>& info) {
  std::string name = info.param.op;
  if (info.param.flags.empty()) name += "_none";
  for (int f : info.param.flags) name += "_" + std::to_string(f);
  return name;
}

int cu(int item, int b) { return closeup_index(item, b); }

// Read by position, the first use row says: with 1, 11 and 78 set, Item1use1vesk turns on 112 and
// 21, turns off 11, plays sound 4, moves to view 76, opens no close-up and hides Waku1. A row with
// empty lists is as strict as a full one, because the test also fails on a change the row doesn't
// name.
const ItemCase kItems[] = {
    // Pickups act on any flags.
    {"Item1get1vesk", {}, {78, 1}, {}, {1}, 18, cu(1, 1), {}},
    {"Item1get2vesk", {21}, {79}, {21}, {1}, kNoView, cu(1, 2), {}},
    {"Item1get2vesk", {}, {79}, {}, {1}, kNoView, cu(1, 2), {}},
    {"Item2get1vesk", {}, {2, 80}, {}, {1}, 63, cu(2, 1), {}},
    {"Item3get1vesk", {}, {81, 3}, {}, {1}, 111, cu(3, 1), {}},
    {"Item3get1vesk", {81, 3}, {81, 3}, {}, {1}, 111, cu(3, 1), {}},
    {"Item4get1vesk", {}, {4, 82}, {}, {1}, 23, cu(4, 1), {}},
    {"Item5get1vesk", {}, {5, 83}, {}, {1}, 7, cu(5, 1), {}},
    {"Item6get1vesk", {}, {6, 84}, {}, {1}, 108, cu(6, 1), {}},
    {"Item7get1vesk", {}, {7, 85}, {}, {1}, 119, cu(7, 1), {}},
    {"Item8get1vesk", {}, {8, 86}, {}, {1}, 70, cu(8, 1), {}},
    {"Item9get1quil", {}, {9, 91}, {}, {1}, 130, cu(9, 1), {}},
    {"Item10get1vesk", {}, {10, 88}, {}, {1}, 81, cu(10, 1), {}},

    // Uses with the item in hand and its pickup flag.
    {"Item1use1vesk", {1, 11, 78}, {112, 21}, {11}, {4}, 76, kNoCloseup, {1}},
    {"Item1use2vesk", {1, 11, 79}, {114, 21}, {11}, {28}, 88, kNoCloseup, {1}},
    {"Item1use3vesk", {1, 11, 79}, {}, {}, {4}, 100, kNoCloseup, {}},
    {"Item2use1vesk", {12, 80}, {}, {}, {4}, 103, kNoCloseup, {}},
    {"Item3use1vesk", {13, 81}, {}, {}, {12}, 29, kNoCloseup, {}},
    {"Item4use1vesk", {14, 82}, {}, {}, {1}, 6, kNoCloseup, {}},
    {"Item4use2vesk", {14, 82}, {105}, {}, {1}, 12, kNoCloseup, {}},
    {"Item4use3vesk", {14, 82}, {109}, {}, {20}, 73, kNoCloseup, {}},
    {"Item5use1vesk", {5, 6, 15, 83, 84}, {87, 9, 25, 26}, {15}, {1}, kNoView, cu(9, 1), {5}},
    {"Item6use1vesk", {5, 6, 16, 83, 84}, {87, 9, 25, 26}, {16}, {1}, kNoView, cu(9, 1), {6}},
    {"Item7use1vesk", {17, 85}, {107, 27}, {17}, {14}, 33, kNoCloseup, {7}},
    {"Item8use1vesk", {18, 86}, {113, 28}, {18}, {24}, 83, kNoCloseup, {8}},
    {"Item9use1vesk", {19, 87}, {104}, {}, {9}, kNoView, cu(10, 2), {}},
    {"Item10use1quil", {20, 94}, {90, 30}, {}, {1}, kNoView, cu(8, 2), {10}},

    // Without one of the two flags: nothing, or the fallback view in silence.
    {"Item1use1vesk", {11}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item1use1vesk", {1, 78}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item1use2vesk", {1, 11, 78}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item1use3vesk", {1, 11, 78}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item2use1vesk", {80}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item3use1vesk", {13}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item4use1vesk", {}, {}, {}, {}, 4, kNoCloseup, {}},
    {"Item4use1vesk", {14}, {}, {}, {}, 4, kNoCloseup, {}},
    {"Item4use1vesk", {82}, {}, {}, {}, 4, kNoCloseup, {}},
    {"Item4use2vesk", {}, {}, {}, {}, 10, kNoCloseup, {}},
    {"Item4use3vesk", {82}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item5use1vesk", {15}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item6use1vesk", {84}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item7use1vesk", {17}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item8use1vesk", {86}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item9use1vesk", {19}, {}, {}, {}, kNoView, kNoCloseup, {}},
    {"Item9use1vesk", {9, 19, 91}, {}, {}, {}, kNoView, kNoCloseup, {}},  // the quil pickup
    {"Item10use1quil", {10, 20, 88}, {}, {}, {}, kNoView, kNoCloseup, {}},
};

// Holds no state. The test builds its own RoomWorld, so no row sees flags or hidden slots left
// behind by another.
class RoomItem : public ::testing::TestWithParam<ItemCase> {};

bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

TEST_P(RoomItem, WritesPlaysAndMovesAsItsRowSays) {
  const ItemCase& c = GetParam();
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  for (int f : c.flags) room.flag(f) = true;
  // This must be a copy, taken after the row's flags are set and before the call; a reference
  // would show the new values and hide an unwanted write.
  const auto before = veskFlagManager::Instance(room.world)->flags;

  room.call(room.get<MovesVesk>(), c.op);

  const auto& after = veskFlagManager::Instance(room.world)->flags;
  for (int i = 0; i < 256; ++i) {
    // Sets wins over clears, and a flag in neither list must keep its old value. For
    // Item1use1vesk, 21 is wanted true, 11 false, and 78 stays true because it was true before.
    const bool want = has(c.sets, i) ? true : has(c.clears, i) ? false : before[i];
    EXPECT_EQ(after[i], want) << "flag " << i;
  }
  // Compares the whole list in order, so an extra or repeated sound fails just as a missing one
  // does.
  EXPECT_EQ(room.take_sounds(), c.sounds);
  EXPECT_EQ(room.pos("PanelRooms"), c.view == kNoView ? test::kUntouched : view_position(c.view));
  EXPECT_EQ(room.pos("PanelItems"),
            c.closeup == kNoCloseup ? test::kUntouched : closeup_position(c.closeup));
  // Checks the ten slots rather than just the hidden ones, so that hiding the wrong frame is
  // caught too.
  for (int slot = 1; slot <= 10; ++slot)
    EXPECT_EQ(room.active("Waku" + std::to_string(slot)), !has(c.hidden, slot)) << "Waku" << slot;
}

INSTANTIATE_TEST_SUITE_P(PickupsAndUses, RoomItem, ::testing::ValuesIn(kItems), case_name);

// Plays item 1 through both forms in one world, so that each call starts from the flags the
// previous one left. Only flag 11, the item in hand, is set by the test itself.
TEST(RoomItems, ItemOneComesBackInItsSecondForm) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  room.call(moves, "Item1get1vesk");
  room.flag(11) = true;  // taken in hand
  room.call(moves, "Item1use3vesk");
  // The refused use leaves the strip where the pickup put it, at view 18.
  EXPECT_EQ(room.pos("PanelRooms"), view_position(18)) << "the second-form use needs flag 79";
  room.call(moves, "Item1use1vesk");
  EXPECT_TRUE(room.flag(21));
  EXPECT_FALSE(room.flag(11));
  room.call(moves, "Item1get2vesk");
  EXPECT_FALSE(room.flag(21)) << "item 1 is held again";
  EXPECT_TRUE(room.flag(79));
  // Needed again because Item1use1vesk cleared flag 11.
  room.flag(11) = true;
  room.call(moves, "Item1use3vesk");
  EXPECT_TRUE(room.flag(11)) << "the third use leaves it in hand";
  EXPECT_EQ(room.pos("PanelRooms"), view_position(100));
  room.call(moves, "Item1use2vesk");
  EXPECT_TRUE(room.flag(21));
  EXPECT_TRUE(room.flag(114));
  // One sound per accepted call: pickup 1, use 4, pickup 1, third use 4, second use 28. The
  // refused call adds none, and sound 29 is absent because no time runs here.
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{1, 4, 1, 4, 28}));
}

TEST(RoomItems, TheKeyStepsFollowAfterTwoAndThreeSeconds) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  room.frames(1);
  for (int f : {1, 11, 79}) room.flag(f) = true;
  // Read before the call, so that the times of the recorded sounds can be measured from the use
  // itself.
  const double start = room.world.time();
  room.call(room.get<MovesVesk>(), "Item1use2vesk");
  EXPECT_EQ(room.pos("PanelRooms"), view_position(88));
  // The checks at 1.99 s and 2.01 s close in on the first step from both sides. At 3.01 s the
  // second step has moved the view from 88 to 89.
  room.run_for(1.99);
  EXPECT_TRUE(room.active("AOKAGI"));
  room.run_for(0.02);
  EXPECT_FALSE(room.active("AOKAGI"));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(88));
  room.run_for(1.0);
  EXPECT_EQ(room.pos("PanelRooms"), view_position(89));
  // Stops the test here if the count is wrong, since the next lines index into the list.
  ASSERT_EQ(room.heard.size(), 2u);
  EXPECT_EQ(room.heard[0].sound, 28);
  EXPECT_EQ(room.heard[1].sound, 29);
  EXPECT_NEAR(room.heard[1].time - start, 2.0, 1e-6);
}

// Calls both steps with no flags set and no time running, which shows that the delays belong to
// Item1use2vesk and not to the steps.
TEST(RoomItems, KeyStepsCalledDirectlyDoTheSame) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  room.call(room.get<MovesVesk>(), "KAGI1");
  room.call(room.get<MovesVesk>(), "KAGI2");
  EXPECT_FALSE(room.active("AOKAGI"));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(89));
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{29}));
}

namespace {
struct EndingCase {
  const char* op;
  int sound;
  const char* scene;
  // At 1.0 both steps are still pending; at 2.5 the first has run and only KAGI2, due at 3, is
  // left.
  double after_use;  // seconds between Item1use2vesk and the ending
};
class RoomEnding : public ::testing::TestWithParam<EndingCase> {};
}  // namespace

// Ending 1 or 2 while one or both key steps are pending: they never run.
TEST_P(RoomEnding, DropsThePendingKeySteps) {
  const EndingCase& c = GetParam();
  // Declared before the room, so it is still in place while the world loads and when it is torn
  // down.
  test::LogRecorder quiet;  // the ending scenes are not part of this test's content
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  room.frames(1);
  for (int f : {1, 11, 79}) room.flag(f) = true;
  room.call(room.get<MovesVesk>(), "Item1use2vesk");
  room.run_for(c.after_use);
  const bool key_taken = c.after_use >= 2;
  EXPECT_EQ(room.active("AOKAGI"), !key_taken);
  // Drops sound 28 and, in the 2.5 s cases, sound 29, so that the next check sees the ending's
  // sound alone.
  room.take_sounds();

  room.call(room.get<MovesVesk>(), c.op);
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{c.sound})) << "the sound plays at once";
  // The controller is already gone when the call returns, so any reference to it taken earlier
  // must not be used from here on.
  EXPECT_EQ(room.world.find<MovesVesk>(), nullptr);

  // After a use 1.0 s earlier the steps would fall due 1.0 s and 2.0 s into this stretch; after
  // 2.5 s the remaining one would at 0.5 s.
  room.run_for(2.9);  // past both key steps' due times, still inside the fade-out
  EXPECT_TRUE(room.take_sounds().empty());
  EXPECT_EQ(room.active("AOKAGI"), !key_taken);
  EXPECT_EQ(room.pos("PanelRooms"), view_position(88)) << "KAGI2 must not run";
  EXPECT_TRUE(room.scene_requests.empty());
  // Brings the time since the ending to 3.1 s: the scene is requested between 2.9 s and 3.1 s, and
  // once only.
  room.run_for(0.2);
  EXPECT_EQ(room.scene_requests, (std::vector<std::string>{c.scene}));
}

INSTANTIATE_TEST_SUITE_P(BothEndings, RoomEnding,
                         ::testing::Values(EndingCase{"GameEnding1", 16, "veskending1", 1.0},
                                           EndingCase{"GameEnding2", 22, "veskending2", 1.0},
                                           EndingCase{"GameEnding1", 16, "veskending1", 2.5},
                                           EndingCase{"GameEnding2", 22, "veskending2", 2.5}));

TEST(RoomItems, AnEndingWritesNoFlagAndTheRoomSoundPlaysOnThroughTheFade) {
  test::LogRecorder quiet;
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  // One flag is set so that the comparison would also notice an ending that clears flags.
  room.flag(81) = true;
  const auto before = veskFlagManager::Instance(room.world)->flags;
  room.call(room.get<MovesVesk>(), "MizuPlay");
  room.get<MovesVesk>().GameEnding2();
  // Well inside the fade, which lasts about 3 s before the next scene is requested.
  room.run_for(1);
  EXPECT_EQ(veskFlagManager::Instance(room.world)->flags, before);
  EXPECT_TRUE(room.get<MusicPlayerVesk>().playing());
}
