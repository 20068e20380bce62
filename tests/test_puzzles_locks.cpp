// The four dial locks: dials, combination, guard flags, lock 3's flag and the view behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/puzzles/veskbox1_answer.h"
#include "game/puzzles/veskbox2_answer.h"
#include "game/puzzles/veskbox3_answer.h"
#include "game/puzzles/veskbox4_answer.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"
#include "trace_recorder.h"

using namespace vesk;

namespace {

// Each lock with its dials; the combinations are chosen here like the scene chooses them.
const char* kLocks = R"(object PanelRooms
  pos 777 0
object Box1
  object D0
    component UiImage
  object D1
    component UiImage
  object D2
    component UiImage
  component Veskbox1Answer
    PanelRooms = @PanelRooms
    boxButton = [@Box1/D0, @Box1/D1, @Box1/D2]
    combination = [3, 0, 9]
object Box2
  object D0
    component UiImage
  object D1
    component UiImage
  object D2
    component UiImage
  object D3
    component UiImage
  component Veskbox2Answer
    PanelRooms = @PanelRooms
    boxButton = [@Box2/D0, @Box2/D1, @Box2/D2, @Box2/D3]
    combination = [1, 2, 3, 4]
object Box3
  object D0
    component UiImage
  object D1
    component UiImage
  object D2
    component UiImage
  object D3
    component UiImage
  component Veskbox3Answer
    PanelRooms = @PanelRooms
    boxButton = [@Box3/D0, @Box3/D1, @Box3/D2, @Box3/D3]
    combination = [0, 0, 7, 1]
object Box4
  object D0
    component UiImage
  object D1
    component UiImage
  object D2
    component UiImage
  component Veskbox4Answer
    PanelRooms = @PanelRooms
    boxButton = [@Box4/D0, @Box4/D1, @Box4/D2]
    combination = [5, 5, 5]
)";

// One row per lock. guard is the flag that must be set before the lock opens, sets the flag that
// opening it turns on, and view_op the operation that shows the view without opening anything.
struct LockCase {
  const char* type;
  const char* object;
  int dials;
  int guard;  // -1: none
  int sets;   // -1: none
  int view;
  const char* view_op;
};

// Lock 3 sets flag 106, which is lock 1's guard, so the rows are linked. Lock 2 has neither flag
// and opens on its combination alone.
const LockCase kLockTable[] = {
    {"Veskbox1Answer", "Box1", 3, 106, -1, 17, "STAGE017"},
    {"Veskbox2Answer", "Box2", 4, -1, -1, 22, "STAGE022"},
    {"Veskbox3Answer", "Box3", 4, 109, 106, 24, "STAGE024"},
    {"Veskbox4Answer", "Box4", 3, 108, -1, 107, "STAGE107"},
};

// The type name becomes the last part of the test's name, as in
// FourLocks/DialLockTest.HasItsDialsAndOperations/Veskbox1Answer. Names must be unique and hold no
// spaces or punctuation.
std::string lock_name(const ::testing::TestParamInfo<LockCase>& info) { return info.param.type; }

class DialLockTest : public ::testing::TestWithParam<LockCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(room.loaded);
    // The first frame runs the start hook, which zeroes the digits. Without it, a frame run later
    // in a test would wipe the digits already dialled.
    room.frames(1);
    lock = static_cast<DialLock*>(
        room.object(GetParam().object).component(*find_type(GetParam().type)));
    ASSERT_NE(lock, nullptr);
    // Ten different pictures, so that a picture tells its digit: 9 shows as 109 and 0 as 100.
    for (int d = 0; d < 10; ++d) lock->boxPicture[d] = Picture{100 + d};
    room.take_sounds();
  }
  // Dials count from 0 here but the operations from 1, so dial 0 is turned by PushBotton1.
  void press(int dial, int times) {
    const std::string op = "PushBotton" + std::to_string(dial + 1);
    for (int i = 0; i < times; ++i) room.call(*lock, op);
  }
  // Turns every dial from 0 to its digit of the combination.
  void dial_in(const std::vector<int>& digits) {
    // Each press adds one to a digit, so the number of presses equals the digit only while the
    // dials stand at 0. Call it once per test.
    for (size_t i = 0; i < digits.size(); ++i) press(static_cast<int>(i), digits[i]);
    // Turning makes sounds too. They are dropped here so that the next take_sounds holds just the
    // answer's.
    room.take_sounds();
  }
  Picture shown(int dial) {
    return room.object(std::string(GetParam().object) + "/D" + std::to_string(dial))
        .get<UiImage>()
        ->picture;
  }
  test::RoomWorld room{kLocks};
  DialLock* lock = nullptr;
};

}  // namespace

TEST_P(DialLockTest, HasItsDialsAndOperations) {
  const LockCase& c = GetParam();
  EXPECT_EQ(lock->digits().size(), static_cast<size_t>(c.dials));
  const TypeInfo& t = lock->type();
  // Goes up to 4 for every lock, so a lock with three dials must also lack PushBotton4.
  for (int k = 1; k <= 4; ++k) {
    const std::string op = "PushBotton" + std::to_string(k);
    EXPECT_EQ(t.find_op(op) != nullptr, k <= c.dials) << op;
  }
  EXPECT_NE(t.find_op("AnswerButton"), nullptr);
  // The view operation needs neither guard nor combination: both are still unmet for these locks
  // where they exist, yet the panel moves, and silently.
  room.call(*lock, c.view_op);
  EXPECT_EQ(room.pos("PanelRooms"), view_position(c.view));
  EXPECT_TRUE(room.take_sounds().empty());
}

TEST_P(DialLockTest, OpensOnlyWithTheCombinationAndItsGuard) {
  const LockCase& c = GetParam();
  const std::vector<int> combination = lock->combination;
  dial_in(combination);
  // With the right digits dialled, the clear guard is the one thing left that can refuse: sound 5,
  // and the panel stays put.
  if (c.guard >= 0) {
    room.call(*lock, "AnswerButton");
    EXPECT_EQ(room.take_sounds(), (std::vector<int>{5})) << "guard flag " << c.guard << " clear";
    EXPECT_EQ(room.pos("PanelRooms"), test::kUntouched);
    if (c.sets >= 0) {
      EXPECT_FALSE(room.flag(c.sets));
    }
    room.flag(c.guard) = true;
  }
  // The digits are not dialled again after the refusal, so this also shows that a refusal leaves
  // them standing.
  room.call(*lock, "AnswerButton");
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{4}));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(c.view));
  // Looks at all 256 flags to catch a stray one. For lock 3, 109 and 106 must be set and the rest
  // clear; a -1 in the table matches no flag.
  for (int f = 0; f < 256; ++f)
    EXPECT_EQ(room.flag(f), f == c.guard || f == c.sets) << "flag " << f;

  // The panel is moved off the view first, otherwise the position check below would pass on the
  // earlier opening.
  room.object("PanelRooms").set_position(test::kUntouched);
  room.call(*lock, "AnswerButton");
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{4})) << "it opens again every time";
  EXPECT_EQ(room.pos("PanelRooms"), view_position(c.view));
}

TEST_P(DialLockTest, AWrongAnswerRefusesAndKeepsTheDials) {
  const LockCase& c = GetParam();
  // The guard is set so that the combination is the sole reason to refuse.
  if (c.guard >= 0) room.flag(c.guard) = true;
  std::vector<int> wrong = lock->combination;
  // Changes just the last digit, wrapping at ten: 3, 0, 9 becomes 3, 0, 0. A comparison that
  // stopped one dial early would open.
  wrong.back() = (wrong.back() + 1) % 10;
  dial_in(wrong);
  room.call(*lock, "AnswerButton");
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{5}));
  EXPECT_EQ(room.pos("PanelRooms"), test::kUntouched);
  EXPECT_EQ(std::vector<int>(lock->digits().begin(), lock->digits().end()), wrong);
  if (c.sets >= 0) {
    EXPECT_FALSE(room.flag(c.sets));
  }
}

TEST_P(DialLockTest, ADialGoesRoundFromNineToZero) {
  const int last = GetParam().dials - 1;
  press(last, 9);
  EXPECT_EQ(lock->digits()[last], 9);
  EXPECT_EQ(shown(last), Picture{109});
  press(last, 1);
  EXPECT_EQ(lock->digits()[last], 0);
  EXPECT_EQ(shown(last), Picture{100});
  // One sound 3 for each of the ten presses, the one that wraps included.
  EXPECT_EQ(room.take_sounds(), std::vector<int>(10, 3));
  EXPECT_EQ(lock->digits()[0], 0) << "the other dials stay";
  EXPECT_EQ(shown(0), Picture{}) << "a dial not turned keeps its authored picture";
}

TEST_P(DialLockTest, ADialThatDoesNotExistIsLeftAlone) {
  test::LogRecorder log;
  const std::vector<int> before(lock->digits().begin(), lock->digits().end());
  // No operation names such a dial, so the method is called directly: one below the range, one
  // just past it and one far past it. Each call logs one line.
  lock->ChangeButtonNumberL(-1);
  lock->ChangeButtonNumberL(GetParam().dials);
  lock->ChangeButtonNumberL(1000);
  EXPECT_EQ(std::vector<int>(lock->digits().begin(), lock->digits().end()), before);
  EXPECT_EQ(log.lines.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(FourLocks, DialLockTest, ::testing::ValuesIn(kLockTable), lock_name);

TEST(DialLocks, LockOneWaitsForLockThree) {
  test::RoomWorld room(kLocks);
  ASSERT_TRUE(room.loaded);
  room.frames(1);
  auto& box1 = room.get<Veskbox1Answer>();
  auto& box3 = room.get<Veskbox3Answer>();
  // Dials 3, 0, 9 on lock 1, whose middle dial already stands at 0, then 0, 0, 7, 1 on lock 3.
  for (int i = 0; i < 3; ++i) box1.PushBotton1();
  for (int i = 0; i < 9; ++i) box1.PushBotton3();
  for (int i = 0; i < 7; ++i) box3.PushBotton3();
  box3.PushBotton4();
  room.take_sounds();
  box1.AnswerButton();
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{5}));
  room.flag(109) = true;  // item 4's third use
  box3.AnswerButton();
  EXPECT_TRUE(room.flag(106));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(24));
  box1.AnswerButton();
  // One sound 4 from each lock. Lock 1 opens on the digits dialled before its refusal, and its
  // view replaces lock 3's.
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{4, 4}));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(17));
}

TEST(DialLocks, ACombinationThatDoesNotFitNeverOpens) {
  // Must exist before the room, because the complaint about the combination is logged while the
  // scene loads.
  test::LogRecorder log;
  test::RoomWorld room(R"(object PanelRooms
object Box2
  component Veskbox2Answer
    PanelRooms = @PanelRooms
    combination = [0, 0, 0]
)");
  ASSERT_TRUE(room.loaded);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("never opens"), std::string::npos);
  auto& box = room.get<Veskbox2Answer>();
  // The dials stand at 0, 0, 0, 0 and agree with all three authored digits, and this lock has no
  // guard. The missing fourth digit is what makes it refuse.
  box.AnswerButton();
  box.PushBotton4();  // no dial buttons authored: the digit still turns
  EXPECT_EQ(box.digits()[3], 1);
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{5, 3}));
}

TEST(DialLocks, EveryStartSetsTheDialsToZero) {
  test::RoomWorld room(kLocks);
  ASSERT_TRUE(room.loaded);
  auto& box = room.get<Veskbox2Answer>();
  // The picture for digit 1, so that the early turn below puts a recognisable picture on the dial.
  box.boxPicture[1] = Picture{42};
  box.PushBotton2();  // before the first frame: the start hook has not run yet
  EXPECT_EQ(box.digits()[1], 1);
  room.frames(1);
  EXPECT_EQ(box.digits()[1], 0);
  EXPECT_EQ(room.object("Box2/D1").get<UiImage>()->picture, Picture{42})
      << "the start leaves the pictures as they are";
}
