// The numbering of the 210 views and 41 close-ups, and the operations generated from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/reflect.h"
#include "game/room/moves_vesk.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"
#include "trace_recorder.h"

using namespace vesk;

namespace {

// A component of its own with both families, as the close-up viewer and the locks use them.
class PositionProbe : public Component {
 public:
  VESK_COMPONENT(PositionProbe)
  void view(int n) { last = n; }
  // The 1000 keeps close-ups apart from views in `last`. Close-ups count from 0, so ITEM9_1,
  // behind 7 * 3 + 4 = 25 others, leaves 1025.
  void closeup(int k) { last = 1000 + k; }
  int last = 0;
};
VESK_TYPE(PositionProbe, VESK_OPS(add_view_ops<&PositionProbe::view>),
          VESK_OPS(add_closeup_ops<&PositionProbe::closeup>))

const char* kRoom = R"(object PanelRooms
  pos 777 0
object PanelItems
  pos 777 0
object Room
  component MovesVesk
    PanelRooms = @PanelRooms
    PanelItems = @PanelItems
)";

}  // namespace

TEST(RoomPositions, ViewsFollowTheNumberingRule) {
  struct Case {
    const char* op;
    float x;
  };
  // View n puts PanelRooms at -(n - 1) * 2500, so STAGE018 gives -17 * 2500 = -42500.
  const Case cases[] = {{"STAGE001", 0},
                        {"STAGE002", -2500},
                        {"STAGE018", -42500},
                        {"STAGE118", -292500},
                        {"STAGE210", -522500}};
  test::RoomWorld room(kRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    room.call(moves, c.op);
    EXPECT_EQ(room.pos("PanelRooms"), (Vec3{c.x, 0, 0}));
    EXPECT_EQ(room.pos("PanelItems"), (Vec3{777, 0, 0})) << "a view leaves the close-ups alone";
  }
  for (int n = 1; n <= 210; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", n);
    room.call(moves, name);
    // The positions are whole numbers no larger than 522500 in size, which a float holds exactly,
    // so equality needs no tolerance.
    ASSERT_EQ(room.pos("PanelRooms").x, -(n - 1) * 2500.0f) << name;
  }
  EXPECT_TRUE(room.take_sounds().empty()) << "showing a view is silent";
}

TEST(RoomPositions, CloseupsCountOnInItemOrder) {
  // Close-ups per item: 7 * 3 + 4 + 4 + 12 = 41. k runs on across items without a reset, so
  // ITEM2_1 is number 3 and ITEM10_12 number 40.
  const int per_item[10] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
  test::RoomWorld room(kRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  int k = 0;
  for (int a = 1; a <= 10; ++a)
    for (int b = 1; b <= per_item[a - 1]; ++b, ++k) {
      const std::string op = "ITEM" + std::to_string(a) + "_" + std::to_string(b);
      room.call(moves, op);
      ASSERT_EQ(room.pos("PanelItems"), (Vec3{2500.0f * k, 0, 0})) << op;
      // 777 is no multiple of 2500, so a panel still standing there was not placed by an
      // operation.
      ASSERT_EQ(room.pos("PanelRooms").x, 777) << op;
    }
  EXPECT_EQ(k, 41);
  // Going from the last close-up back to the first shows that a position is set outright, not
  // added to the one before.
  room.call(moves, "ITEM10_12");
  EXPECT_EQ(room.pos("PanelItems").x, 100000);
  room.call(moves, "ITEM1_1");
  EXPECT_EQ(room.pos("PanelItems").x, 0);
}

TEST(RoomPositions, OnlyTheRealNumbersHaveOperations) {
  const TypeInfo& t = MovesVesk::static_type();
  // Names must match in their exact spelling: STAGE1 lacks the padding to three digits, and
  // ITEM01_1 has padding that items do not take. The others lie one past an end of their range.
  for (const char* missing : {"STAGE000", "STAGE211", "STAGE1", "ITEM1_0", "ITEM1_4", "ITEM8_5",
                              "ITEM10_13", "ITEM11_1", "ITEM01_1"})
    EXPECT_EQ(t.find_op(missing), nullptr) << missing;
  std::set<std::string> names;
  for (const OpInfo& op : t.ops) EXPECT_TRUE(names.insert(op.name).second) << op.name;
}

TEST(RoomPositions, AnyComponentCanCarryTheFamilies) {
  const TypeInfo& t = PositionProbe::static_type();
  EXPECT_EQ(t.ops.size(), 251u);
  World w{Services{}};
  auto& probe = w.create_object("P").add<PositionProbe>();
  Binding{Ref<Component>(&probe), t.find_op("STAGE107")}.call();
  EXPECT_EQ(probe.last, 107);
  Binding{Ref<Component>(&probe), t.find_op("ITEM9_1")}.call();
  EXPECT_EQ(probe.last, 1025);
  Binding{Ref<Component>(&probe), t.find_op("ITEM10_12")}.call();
  EXPECT_EQ(probe.last, 1040);
}

TEST(RoomPositions, OutOfRangeNumbersMoveNothing) {
  test::RoomWorld room(kRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  test::LogRecorder log;
  // Views count from 1 and close-ups from 0, so these are the nearest numbers outside 1..210 and
  // 0..40. Each refused call logs one line.
  moves.show_view(0);
  moves.show_view(211);
  moves.show_closeup(41);
  moves.show_closeup(-1);
  EXPECT_EQ(room.pos("PanelRooms").x, 777);
  EXPECT_EQ(room.pos("PanelItems").x, 777);
  EXPECT_EQ(log.lines.size(), 4u);
  // The closed position is one step before close-up 0, so no valid close-up lands on it.
  EXPECT_EQ(kCloseupsClosed, (Vec3{-2500, 0, 0}));
}
