// The three scripted sequences against their timetables: views, objects taken away (and put
// back), sounds, and the times of all of them counted from the start call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/puzzles/vesk_amime1.h"
#include "game/puzzles/vesk_amime2.h"
#include "game/puzzles/vesk_amime3.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"

using namespace vesk;

namespace {

// Scene text for a parent with n children, PANEL1 to PANELn. The two-space indent is what makes
// them children.
std::string panels(const char* parent, int n) {
  std::string s = std::string("object ") + parent + "\n";
  for (int i = 1; i <= n; ++i) s += "  object PANEL" + std::to_string(i) + "\n";
  return s;
}

// The field lines of one sequence component, indented to sit under it. They refer to objects by
// path, as in PANEL1 = @Seq1/PANEL1, so n must not exceed the count given to panels for that
// parent.
std::string fields(const char* parent, int n) {
  std::string s = "    PanelRooms = @PanelRooms\n";
  for (int i = 1; i <= n; ++i)
    s += "    PANEL" + std::to_string(i) + " = @" + parent + "/PANEL" + std::to_string(i) + "\n";
  return s;
}

// All three components sit on the one object Sequences, while the panels they switch live outside
// it. Destroying Sequences therefore ends the sequences and leaves the panels to be looked at.
const std::string kSequences =
    "object PanelRooms\n  pos 777 0\n" + panels("Seq1", 7) + panels("Seq2", 9) + panels("Seq3", 3) +
    "object Sequences\n  component VeskAmime1\n" + fields("Seq1", 7) + "  component VeskAmime2\n" +
    fields("Seq2", 9) + "  component VeskAmime3\n" + fields("Seq3", 3);

// Times are compared as text with three decimals, so 0.5 gives "0.500 " and the tiny errors of
// adding up frame times vanish in the rounding.
std::string at(double t, const std::string& what) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f ", t);
  return buf + what;
}

// Watches the view and one sequence's objects frame by frame and writes down every change.
class Timeline {
 public:
  Timeline(test::RoomWorld& room, std::string parent, int count)
      : room_(room), parent_(std::move(parent)), count_(count) {
    // The first look is compared with this state, so build the Timeline before starting the
    // sequence.
    last_ = snapshot();
  }
  // Call it just before the sequence starts: it fixes time zero for both changes and sounds, and
  // forgets the sounds heard earlier.
  void start() {
    start_ = room_.world.time();
    room_.heard.clear();
  }
  // Records what changed since the last look: right after a call (the time is the coming
  // frame's), or after a frame (the time is that frame's).
  void look(bool after_frame = false) {
    State now = snapshot();
    // After a frame the clock already stands at the next one, so the frame's length is taken off
    // to get the time its steps ran at.
    const double t = room_.world.time() - (after_frame ? room_.world.frame_time() : 0.0) - start_;
    // Turns the panel's x back into a view number: x = -72500 gives 1 + 29 = 30. The view is
    // written before the objects, and those by number, so entries with equal times do not show the
    // order within a frame.
    if (now.x != last_.x)
      changes.push_back(at(t, "view " + std::to_string(static_cast<int>(1 - now.x / 2500))));
    for (int i = 0; i < count_; ++i)
      if (now.active[i] != last_.active[i])
        changes.push_back(
            at(t, "PANEL" + std::to_string(i + 1) + (now.active[i] ? " on" : " off")));
    last_ = now;
  }
  void run_for(double seconds) {
    // The small margin keeps a clock that is a rounding error short of the end from running one
    // frame too many.
    const double until = room_.world.time() + seconds - 1e-9;
    while (room_.world.time() < until) {
      room_.frames(1);
      look(true);
    }
  }
  // Sounds carry the time at which the room heard them, so they do not depend on when look is
  // called.
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const test::Heard& h : room_.heard)
      out.push_back(at(h.time - start_, "sound " + std::to_string(h.sound)));
    return out;
  }
  std::vector<std::string> changes;

 private:
  struct State {
    float x;
    std::vector<bool> active;
  };
  State snapshot() {
    State s{room_.pos("PanelRooms").x, {}};
    for (int i = 1; i <= count_; ++i)
      s.active.push_back(room_.active(parent_ + "/PANEL" + std::to_string(i)));
    return s;
  }
  // Held by reference, so the room must outlive the Timeline.
  test::RoomWorld& room_;
  std::string parent_;
  int count_;
  double start_ = 0;
  State last_;
};

struct SequenceTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(room.loaded);
    room.frames(1);
  }
  test::RoomWorld room{kSequences};
};

}  // namespace

TEST_F(SequenceTest, OneRunsItsTimetableAndPutsItsObjectsBack) {
  Timeline line(room, "Seq1", 7);
  line.start();
  room.get<VeskAmime1>().Anime1();
  // A look before any frame catches what the call itself does, here the change to view 30 at
  // 0.000.
  line.look();
  // Runs a second past the last step at 8 s, so that an unexpected late change would be recorded.
  line.run_for(9);
  EXPECT_EQ(line.changes,
            (std::vector<std::string>{
                "0.000 view 30", "1.000 PANEL1 off", "2.000 PANEL2 off", "3.000 PANEL3 off",
                "4.000 PANEL4 off", "5.000 PANEL5 off", "6.000 PANEL6 off", "7.000 PANEL7 off",
                "8.000 view 29", "8.000 PANEL1 on", "8.000 PANEL2 on", "8.000 PANEL3 on",
                "8.000 PANEL4 on", "8.000 PANEL5 on", "8.000 PANEL6 on", "8.000 PANEL7 on"}));
  EXPECT_EQ(line.sounds(), (std::vector<std::string>{"0.000 sound 7"}));
}

TEST_F(SequenceTest, TwoSetsItsFlagFirstAndRunsItsTimetable) {
  Timeline line(room, "Seq2", 9);
  line.start();
  room.get<VeskAmime2>().Anime1();
  // Checked before any frame has run: the flag is set by the call itself, not at the end of the
  // sequence.
  EXPECT_TRUE(room.flag(110));
  line.look();
  line.run_for(15);
  // Unlike sequence one, nothing is switched on again: the nine objects stay off when the view
  // changes at 14 s.
  EXPECT_EQ(line.changes,
            (std::vector<std::string>{"0.000 view 84", "0.500 PANEL1 off", "1.000 PANEL2 off",
                                      "1.500 PANEL3 off", "2.000 PANEL4 off", "2.500 PANEL5 off",
                                      "4.000 PANEL6 off", "7.000 PANEL7 off", "10.000 PANEL8 off",
                                      "13.000 PANEL9 off", "14.000 view 83"}));
  EXPECT_EQ(line.sounds(), (std::vector<std::string>{"0.500 sound 25", "1.500 sound 25",
                                                     "2.500 sound 25", "4.000 sound 26"}));
}

TEST_F(SequenceTest, ThreeSetsItsFlagFirstAndRunsItsTimetable) {
  Timeline line(room, "Seq3", 3);
  line.start();
  room.get<VeskAmime3>().Anime3();
  EXPECT_TRUE(room.flag(111));
  line.look();
  line.run_for(10);
  EXPECT_EQ(line.changes,
            (std::vector<std::string>{"0.000 view 96", "2.000 PANEL1 off", "5.000 PANEL2 off",
                                      "8.000 PANEL3 off", "9.000 view 90"}));
  EXPECT_EQ(line.sounds(), (std::vector<std::string>{"0.000 sound 7", "0.000 sound 26"}));
}

// The second run starts 3 s into the first: its steps fall at 4 .. 11 s, beside the first's.
TEST_F(SequenceTest, OneStartedTwiceRunsTwoIndependentSets) {
  auto& seq = room.get<VeskAmime1>();
  const double start = room.world.time();
  auto all_back = [&] {
    for (int i = 1; i <= 7; ++i)
      if (!room.active("Seq1/PANEL" + std::to_string(i))) return false;
    return true;
  };
  seq.Anime1();
  room.run_for(3);
  // Moves the view off 30, so that the second start has to bring it back itself.
  seq.STAGE029();
  seq.Anime1();
  EXPECT_EQ(room.pos("PanelRooms"), view_position(30)) << "back to view 30 at once";
  room.run_for(5.5);  // 8.5 s: the first run has put everything back
  EXPECT_EQ(room.pos("PanelRooms"), view_position(29));
  // Objects 6 and 7 are the ones to ask about: the second run takes them at 9 and 10 s. Its fifth
  // step falls at 8 s, together with the first run's putting back, so object 5 would depend on
  // their order.
  EXPECT_TRUE(room.active("Seq1/PANEL6"));
  EXPECT_TRUE(room.active("Seq1/PANEL7"));
  room.run_for(1);  // 9.5 s: the second run's mo6
  EXPECT_FALSE(room.active("Seq1/PANEL6"));
  EXPECT_TRUE(room.active("Seq1/PANEL7"));
  room.run_for(1);  // 10.5 s: its mo7
  EXPECT_FALSE(room.active("Seq1/PANEL7"));
  EXPECT_FALSE(all_back());
  // Slightly more than the half second needed, so that the frame holding the step at 11 s has
  // surely run.
  room.run_for(0.51);  // 11 s, 8 s after the second start: its mo8
  EXPECT_TRUE(all_back());
  EXPECT_EQ(room.pos("PanelRooms"), view_position(29));
  ASSERT_EQ(room.heard.size(), 2u);
  EXPECT_EQ(room.heard[0], (test::Heard{start, 7}));
  // The second time is a sum of many frame times, hence the tolerance.
  EXPECT_NEAR(room.heard[1].time - start, 3.0, 1e-6);
  EXPECT_EQ(room.heard[1].sound, 7);
}

TEST_F(SequenceTest, TwoAndThreePlayOnce) {
  struct Case {
    const char* parent;
    int count;
    int guard;
    // The sequences start through different methods, so each case brings its own call. The lambdas
    // capture nothing, which lets them convert to a plain function pointer.
    void (*start)(test::RoomWorld&);
  };
  const Case cases[] = {
      {"Seq2", 9, 110, [](test::RoomWorld& r) { r.get<VeskAmime2>().Anime1(); }},
      {"Seq3", 3, 111, [](test::RoomWorld& r) { r.get<VeskAmime3>().Anime3(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    {  // already played in a saved game
      test::RoomWorld fresh(kSequences);
      fresh.flag(c.guard) = true;
      Timeline line(fresh, c.parent, c.count);
      line.start();
      c.start(fresh);
      line.look();
      // Longer than either timetable, which end at 14 and 9 s, so a step that still ran would show
      // up.
      line.run_for(15);
      EXPECT_TRUE(line.changes.empty());
      EXPECT_TRUE(line.sounds().empty());
    }
    {  // started again during its run
      test::RoomWorld fresh(kSequences);
      c.start(fresh);
      fresh.run_for(1);
      const size_t sounds = fresh.heard.size();
      // The panel is moved away so that a second start which showed the view again would be
      // noticed. The checks follow with no frame between, so the first run cannot move it
      // meanwhile.
      fresh.object("PanelRooms").set_position(test::kUntouched);
      c.start(fresh);
      EXPECT_EQ(fresh.pos("PanelRooms"), test::kUntouched);
      EXPECT_EQ(fresh.heard.size(), sounds);
    }
  }
}

TEST_F(SequenceTest, LeavingTheRoomDropsTheRestOfSequenceTwo) {
  room.get<VeskAmime2>().Anime1();
  // Between two steps: object 6 went at 4 s and object 7 is due at 7 s.
  room.run_for(5);
  EXPECT_FALSE(room.active("Seq2/PANEL6"));
  room.object("Sequences").destroy();  // the room scene goes
  // Reaches 15 s, past the end of the timetable. Object 7 is still on and the view still 84, so
  // the pending steps went with their component.
  room.run_for(10);
  EXPECT_TRUE(room.active("Seq2/PANEL7"));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(84));
  // Back in the room: flag 110 is still set, so it never plays again.
  ASSERT_TRUE(room.library.load_text("object Again\n  component VeskAmime2\n" + fields("Seq2", 9),
                                     "again.scene", room.world));
  room.heard.clear();
  // Finds the component of the newly loaded object. The flag belongs to the room's state and not
  // to the destroyed object, so it still holds this start back.
  room.get<VeskAmime2>().Anime1();
  room.run_for(15);
  EXPECT_TRUE(room.active("Seq2/PANEL7"));
  EXPECT_EQ(room.pos("PanelRooms"), view_position(84));
  EXPECT_TRUE(room.heard.empty());
}
