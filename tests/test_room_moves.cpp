// The room controller's flag-dependent moves, its room sound and its save. Flags and views are
// written as numbers here on purpose: the rows are checked against the room's design tables,
// not against the game's own constants.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/store.h"
#include "game/room/moves_vesk.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"
#include "trace_recorder.h"

using namespace vesk;

namespace {

// Stands for a strip that stays at kUntouched, and is tested for before view_position is called.
constexpr int kNoView = 0;
constexpr int kNoCloseup = -1;

// One row per operation and flag combination. The fields are filled by position, and only the last
// may be left out.
struct MoveCase {
  const char* op;
  std::vector<int> flags;  // set before the move; all others clear
  int view;                // expected view, or kNoView for an untouched strip
  int closeup;             // expected close-up index, or kNoCloseup
  std::vector<int> sounds;
  std::vector<std::string> music;  // what happens to KANKISEN
  // The default of -1 matches no index in the test's loop from 0 to 255, so a row without this
  // field demands that no flag changes.
  int sets = -1;                   // the one flag the move writes, if any
};

// Idou06quil with 107 and 108 becomes Idou06quil_107_108. The flags have to be part of the name,
// since the same operation fills several rows and GoogleTest rejects duplicate names.
std::string case_name(const ::testing::TestParamInfo<MoveCase>& info) {
  std::string name = info.param.op;
  if (info.param.flags.empty()) name += "_none";
  for (int f : info.param.flags) name += "_" + std::to_string(f);
  return name;
}

// These four must stay above kMoves. Objects at namespace scope in one file are initialised in the
// order they are defined, so rows placed earlier could copy vectors that don't exist yet.
const int kItem10_3 = closeup_index(10, 3);
const int kItem10_4 = closeup_index(10, 4);
const std::vector<std::string> kPlay{"KANKISEN play"};
const std::vector<std::string> kStop{"KANKISEN stop"};

// Where a move reads two flags, the rows cover their combinations. Idou14vesk goes to 65 with
// neither flag, 66 with 111 alone and 67 with both, while 86 alone moves nothing. Idou08vesk
// reaches 36 on 106, but starts KANKISEN only if 108 is set as well.
const MoveCase kMoves[] = {
    {"LRbox1vesk", {81}, 118, kNoCloseup, {4}, {}},
    {"LRbox1vesk", {}, 112, kNoCloseup, {}, {}},
    {"Idou01vesk", {79}, kNoView, kItem10_4, {}, {}},
    {"Idou01vesk", {}, kNoView, kItem10_3, {}, {}},
    {"Idou02vesk", {83}, 7, kNoCloseup, {}, {}},
    {"Idou02vesk", {}, 5, kNoCloseup, {}, {}},
    {"Idou03vesk", {105}, 12, kNoCloseup, {}, {}},
    {"Idou03vesk", {}, 11, kNoCloseup, {}, {}},
    {"Idou04vesk", {78}, 18, kNoCloseup, {}, {}},
    {"Idou04vesk", {}, 15, kNoCloseup, {}, {}},
    {"Idou05vesk", {82}, 23, kNoCloseup, {}, {}},
    {"Idou05vesk", {}, 20, kNoCloseup, {}, {}},
    {"Idou06quil", {107, 108}, 34, kNoCloseup, {13}, {}},
    {"Idou06quil", {107}, 33, kNoCloseup, {13}, {}},
    {"Idou06quil", {}, 32, kNoCloseup, {13}, {}},
    {"Idou06quil", {108}, kNoView, kNoCloseup, {}, {}},
    {"Idou07vesk", {108}, kNoView, kNoCloseup, {}, {}},
    {"Idou07vesk", {}, 34, kNoCloseup, {15}, {}, 108},
    {"Idou08vesk", {106, 108}, 36, kNoCloseup, {16}, kPlay},
    {"Idou08vesk", {106}, 36, kNoCloseup, {16}, {}},
    {"Idou08vesk", {}, 35, kNoCloseup, {}, {}},
    {"Idou08vesk", {108}, 35, kNoCloseup, {}, {}},
    {"Idou09vesk", {}, 24, kNoCloseup, {}, kStop},
    {"Idou09vesk", {106, 108, 110, 111}, 24, kNoCloseup, {}, kStop},
    {"Idou10quil", {110}, 38, kNoCloseup, {11}, {}},
    {"Idou10quil", {}, 37, kNoCloseup, {}, {}},
    {"Idou11vesk", {108}, 43, kNoCloseup, {}, {}},
    {"Idou11vesk", {}, kNoView, kNoCloseup, {}, {}},
    {"Idou12vesk", {110}, 55, kNoCloseup, {}, {}},
    {"Idou12vesk", {}, 54, kNoCloseup, {}, {}},
    {"Idou13vesk", {80}, 63, kNoCloseup, {19}, {}},
    {"Idou13vesk", {}, 56, kNoCloseup, {}, {}},
    {"Idou14vesk", {111, 86}, 67, kNoCloseup, {}, {}},
    {"Idou14vesk", {111}, 66, kNoCloseup, {}, {}},
    {"Idou14vesk", {}, 65, kNoCloseup, {}, {}},
    {"Idou14vesk", {86}, kNoView, kNoCloseup, {}, {}},
    {"Idou15vesk", {109}, 73, kNoCloseup, {}, {}},
    {"Idou15vesk", {}, 71, kNoCloseup, {}, {}},
    {"Idou16vesk", {112}, 78, kNoCloseup, {22}, {}},
    {"Idou16vesk", {}, 77, kNoCloseup, {}, {}},
    {"Idou17vesk", {88}, 81, kNoCloseup, {23}, {}},
    {"Idou17vesk", {}, 80, kNoCloseup, {23}, {}},
    {"Idou18vesk", {113}, 83, kNoCloseup, {}, {}},
    {"Idou18vesk", {}, 82, kNoCloseup, {}, {}},
    {"Idou19vesk", {114}, 89, kNoCloseup, {27}, {}},
    {"Idou19vesk", {}, 87, kNoCloseup, {27}, {}},
    {"Idou20vesk", {111}, kNoView, kNoCloseup, {}, {}},
    {"Idou20vesk", {}, 91, kNoCloseup, {6}, {}},
    {"Idou21vesk", {84}, 108, kNoCloseup, {10}, {}},
    {"Idou21vesk", {}, 106, kNoCloseup, {}, {}},
    {"Idou22vesk", {81}, 111, kNoCloseup, {11}, {}},
    {"Idou22vesk", {}, 110, kNoCloseup, {11}, {}},
    {"Idou23vesk", {85}, 119, kNoCloseup, {10}, {}},
    {"Idou23vesk", {}, 112, kNoCloseup, {}, {}},
    {"Idou24vesk", {114}, 90, kNoCloseup, {}, {}},
    {"Idou24vesk", {}, kNoView, kNoCloseup, {}, {}},
};

// Carries no state of its own; the test makes a new RoomWorld per row.
class RoomMove : public ::testing::TestWithParam<MoveCase> {};

}  // namespace

TEST_P(RoomMove, GoesWhereItsFlagsSay) {
  const MoveCase& c = GetParam();
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  room.frames(1);
  for (int f : c.flags) room.flag(f) = true;
  // Gives the stop rows a sound that is really playing, so that the move has something to stop.
  if (c.music == kStop) room.get<MusicPlayerVesk>().Play();
  // A copy, because the flags are compared with it after the move may have written to them.
  const auto before = veskFlagManager::Instance(room.world)->flags;
  // Both recordings are emptied after the setup. Otherwise the Play above, or anything from the
  // first frame, would be counted as the move's doing.
  room.take_sounds();
  room.take_music();

  room.call(room.get<MovesVesk>(), c.op);

  EXPECT_EQ(room.pos("PanelRooms"), c.view == kNoView ? test::kUntouched : view_position(c.view));
  EXPECT_EQ(room.pos("PanelItems"),
            c.closeup == kNoCloseup ? test::kUntouched : closeup_position(c.closeup));
  EXPECT_EQ(room.take_sounds(), c.sounds);
  EXPECT_EQ(room.take_music(), c.music);
  const auto& after = veskFlagManager::Instance(room.world)->flags;
  // For Idou07vesk index 108 must be true and the other 255 unchanged; for rows with the default,
  // all 256 must be unchanged.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(after[i], i == c.sets ? true : before[i]) << "flag " << i;
}

INSTANTIATE_TEST_SUITE_P(AllMoves, RoomMove, ::testing::ValuesIn(kMoves), case_name);

// Guards the table itself: a move that loses its last row, or is no longer registered under its
// name, fails here instead of silently going untested.
TEST(RoomMoves, EveryMoveIsInTheTable) {
  std::vector<std::string> ops{"LRbox1vesk"};
  for (int i = 1; i <= 24; ++i) {
    char name[16];
    // Gives two-digit names such as Idou01vesk; 6 and 10 are the two that end in quil.
    std::snprintf(name, sizeof name, i == 6 || i == 10 ? "Idou%02dquil" : "Idou%02dvesk", i);
    ops.push_back(name);
  }
  for (const std::string& op : ops) {
    EXPECT_NE(MovesVesk::static_type().find_op(op), nullptr) << op;
    bool tabled = false;
    // Compares text, not pointers, because op is a std::string.
    for (const MoveCase& c : kMoves) tabled |= op == c.op;
    EXPECT_TRUE(tabled) << op;
  }
}

// The content tool draws each control's hotspot from its own map of where the room's moves
// lead (OP_TARGETS in tools/art/checks.py). That map and the moves above must name the same
// views, or the drawn hotspots lead somewhere else than the game goes.
TEST(RoomMoves, TheContentToolsMapOfMovesAgreesWithTheGame) {
  // Reads the script from the source tree. If it can't be opened the text is empty, and the check
  // for the table's start below fails.
  std::ifstream in(VESK_SOURCE_DIR "/tools/art/checks.py");
  std::stringstream text;
  text << in.rdbuf();
  const std::string tool = text.str();
  const size_t start = tool.find("OP_TARGETS = {");
  ASSERT_NE(start, std::string::npos);
  // Ends at the first closing brace in column 0, so the entries of the Python table have to stay
  // indented.
  const std::string table = tool.substr(start, tool.find("\n}", start) - start);
  std::map<std::string, std::set<int>> tool_map;
  // The delimiter re is needed because the pattern contains a parenthesis followed by a quote,
  // which would end a plain raw string. An entry matches in the form "Idou14vesk": [65, 66, 67],
  // with exactly one space after the colon.
  const std::regex entry(R"re("([A-Za-z0-9_.]+)": \[([0-9, ]*)\])re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry);
       it != std::sregex_iterator(); ++it) {
    // Creates the entry even for an empty list, so such a move still counts as named by the tool.
    std::set<int>& views = tool_map[(*it)[1]];
    std::stringstream list((*it)[2]);
    // Splits at the commas; std::stoi skips the space left in front of a number.
    for (std::string n; std::getline(list, n, ',');) views.insert(std::stoi(n));
  }
  ASSERT_FALSE(tool_map.empty());

  // Merges the rows of a move into the set of views it can reach, whatever the flags: Idou06quil
  // gives 32, 33 and 34.
  std::map<std::string, std::set<int>> game_map;
  for (const MoveCase& c : kMoves)
    if (c.view != kNoView) game_map[c.op].insert(c.view);
  for (const auto& [op, views] : game_map) {
    // Moves that only open a close-up have no entry in the tool's map of views.
    auto found = tool_map.find(op);
    // Has to stop the test, since the next line dereferences the iterator.
    ASSERT_NE(found, tool_map.end()) << op << " is missing from OP_TARGETS";
    EXPECT_EQ(found->second, views) << op;
  }
  // The reverse direction looks only at the two name prefixes that kMoves covers; other operations
  // in the tool's map are left alone.
  for (const auto& [op, views] : tool_map)
    if (op.starts_with("Idou") || op.starts_with("LRbox")) {
      EXPECT_TRUE(game_map.count(op)) << op << " is in OP_TARGETS but leads nowhere in the game";
    }
}

// Follows flag 108 through one world: Idou11vesk does nothing before it is set and goes to 43
// afterwards.
TEST(RoomMoves, Idou07ActsOnceThenChangesTheMovesThatReadItsFlag) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  room.call(moves, "Idou11vesk");
  EXPECT_EQ(room.pos("PanelRooms"), test::kUntouched);
  room.call(moves, "Idou07vesk");
  EXPECT_TRUE(room.flag(108));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(34));
  // Moves the strip away from 34 first. Without this, a second call that showed 34 again would
  // look the same as one that did nothing.
  moves.show_view(1);
  room.call(moves, "Idou07vesk");
  EXPECT_EQ(room.pos("PanelRooms"), view_position(1)) << "the second call does nothing";
  EXPECT_EQ(room.take_sounds(), (std::vector<int>{15}));
  room.call(moves, "Idou11vesk");
  EXPECT_EQ(room.pos("PanelRooms"), view_position(43));
  room.call(moves, "Idou06quil");
  EXPECT_EQ(room.pos("PanelRooms"), view_position(43)) << "flag 108 without 107: nothing";
}

TEST(RoomMoves, TheRoomSoundStartsFromTheBeginningAndStops) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  auto& sound = room.get<MusicPlayerVesk>();
  // Drops whatever the room's loading put in the record, so the list checked below holds only
  // these calls.
  room.take_music();
  room.call(moves, "MizuPlay");
  EXPECT_TRUE(sound.playing());
  // Called while the sound is already playing: the record must show a second play, not a call that
  // was ignored.
  room.call(moves, "MizuPlay");
  room.call(moves, "MizuStop");
  EXPECT_FALSE(sound.playing());
  EXPECT_EQ(room.take_music(),
            (std::vector<std::string>{"KANKISEN play", "KANKISEN play", "KANKISEN stop"}));
  EXPECT_TRUE(room.take_sounds().empty());
}

// Without flag 83, Idou02vesk leads to view 5, the same one that STAGE005 shows, so the strip is
// told three times to go where it should end up.
TEST(RoomMoves, ShowingTheSameViewAgainIsSilent) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  auto& moves = room.get<MovesVesk>();
  room.call(moves, "Idou02vesk");
  room.call(moves, "Idou02vesk");
  room.call(moves, "STAGE005");
  EXPECT_EQ(room.pos("PanelRooms"), view_position(5));
  EXPECT_TRUE(room.take_sounds().empty());
}

TEST(RoomMoves, WithoutTheFlagStoreAMoveLogsAndStaysPut) {
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  // A missing store is not the same as cleared flags: with those, LRbox1vesk would go to 112 and
  // Idou14vesk to 65.
  room.object("FlagStore").destroy();
  // Created after the store is destroyed, so the two lines counted below come from the two moves.
  test::LogRecorder log;
  room.call(room.get<MovesVesk>(), "LRbox1vesk");
  room.call(room.get<MovesVesk>(), "Idou14vesk");
  EXPECT_EQ(room.pos("PanelRooms"), test::kUntouched);
  EXPECT_TRUE(room.take_sounds().empty());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "veskFlagManageris nothing");
  room.call(room.get<MovesVesk>(), "Idou09vesk");  // reads no flag
  EXPECT_EQ(room.pos("PanelRooms"), view_position(24));
}

TEST(RoomMoves, SaveWritesEveryProgressFlag) {
  // A store that keeps the writes in the order they arrive and never hands back a value other than
  // 0.
  class Recording : public Store {
   public:
    int64_t get(std::string_view) override { return 0; }
    // Copies the key, because a string_view is only good for as long as the caller's text exists.
    void set(std::string_view k, int64_t v) override { writes.emplace_back(std::string(k), v); }
    bool commit() override { return true; }
    bool has_pending() const override { return false; }
    std::vector<std::pair<std::string, int64_t>> writes;
  } store;
  test::RoomWorld room(test::kMovesRoom);
  ASSERT_TRUE(room.loaded);
  // The store is declared before the room and therefore outlives the world that holds this
  // pointer.
  room.world.services().store = &store;
  room.flag(81) = true;
  room.call(room.get<MovesVesk>(), "Save");
  // Must hold before the list is indexed. Flag i is expected as write i, under a key with three
  // digits: flag 81 is veskflag081.
  ASSERT_EQ(store.writes.size(), 256u);
  EXPECT_EQ(store.writes[81], (std::pair<std::string, int64_t>{"veskflag081", 1}));
  // A clear flag is written as 0 rather than left out, which would otherwise let an older 1
  // survive in the store.
  EXPECT_EQ(store.writes[80].second, 0);
  EXPECT_TRUE(room.take_sounds().empty());
}
