// Random play: the monkey's selection check on a hand-set room, and `vesk --monkey` runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "engine/scene_file.h"
#include "engine/world.h"
#include "game/core/vesk_flag_manager.h"
#include "tools/monkey.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

using test::TempFolder;

Services scenes_only(SceneLibrary* library) {
  Services s;
  s.scenes = library;
  return s;
}

// The slot selector with its ten frames, started, as the room has it after its first frame.
class MonkeyCheck : public ::testing::Test {
 protected:
  MonkeyCheck() {
    EXPECT_TRUE(world_.load_scene_now("reliability_slots"));
    world_.frame({});
    EXPECT_EQ(monkey_.check(world_), "") << "the first frame of a scene is not checked";
  }
  bool& flag(int i) { return veskFlagManager::Instance(world_)->flags[i]; }
  void show(int n, bool on) { world_.find_all("Waku" + std::to_string(n)).at(0)->set_active(on); }

  test::LogRecorder quiet_;
  SceneLibrary library_{VESK_SOURCE_DIR "/tests/data/content", nullptr, nullptr};
  World world_{scenes_only(&library_)};
  Monkey monkey_{1};
};

TEST_F(MonkeyCheck, HoldsWhileOneSlotAndItsFrameGoTogether) {
  EXPECT_EQ(monkey_.check(world_), "");
  flag(12) = true;
  show(2, true);
  EXPECT_EQ(monkey_.check(world_), "");
  EXPECT_EQ(monkey_.counts().frame_checks, 2);
}

TEST_F(MonkeyCheck, ReportsWhatBroke) {
  struct Case {
    std::vector<int> flags, shown;
    std::string broken;
  };
  const Case cases[] = {
      {{11, 15}, {1, 5}, "flags 11 and 15 are both set"},
      {{}, {3}, "Waku3 is active while flag 13 is clear"},
      {{17}, {}, "Waku7 is inactive while flag 17 is set"},
      {{20}, {10, 1}, "Waku1 is active while flag 11 is clear"},
  };
  for (const Case& c : cases) {
    for (int i = 11; i <= 20; ++i) flag(i) = false;
    for (int n = 1; n <= 10; ++n) show(n, false);
    for (int i : c.flags) flag(i) = true;
    for (int n : c.shown) show(n, true);
    EXPECT_EQ(monkey_.check(world_), c.broken);
  }
}

TEST_F(MonkeyCheck, ANewSceneGetsItsFirstFrameToStart) {
  // A continued save may hold a selection; the selector clears it when it starts.
  ASSERT_TRUE(world_.load_scene_now("reliability_slots"));
  flag(14) = true;
  EXPECT_EQ(monkey_.check(world_), "");
  world_.frame({});
  EXPECT_FALSE(flag(14));
  EXPECT_EQ(monkey_.check(world_), "");
}

// The lines of a run's report that follow from the seed alone (memory figures vary).
std::string report_of(const std::string& output) {
  const std::string text = test::read_text(output);
  const size_t memory = text.find("  resident memory");
  return text.substr(0, memory);
}

std::vector<std::string> monkey_args(const std::string& seed, long frames, const TempFolder& dir) {
  return {
      VESK_BINARY,      "--monkey",   seed,      "--frames", std::to_string(frames),   "--screen",
      "108x234",        "--platform", "android", "--store",  dir.file("store.sqlite"), "--cache",
      dir.file("cache")};
}

TEST(MonkeyRun, TheSameSeedPlaysTheSameGame) {
  std::vector<std::string> reports;
  for (const char* seed : {"42", "42", "43"}) {
    TempFolder dir;
    ASSERT_EQ(test::run_child(monkey_args(seed, 3000, dir), dir.file("out.txt")), 0)
        << test::read_text(dir.file("out.txt"));
    reports.push_back(report_of(dir.file("out.txt")));
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_NE(reports[0], reports[2]);
}

TEST(MonkeyRun, AViolationEndsTheRunWithItsSeedAndFrame) {
  TempFolder dir;
  std::vector<std::string> args = monkey_args("5", 100, dir);
  for (const char* a :
       {"--content", VESK_SOURCE_DIR "/tests/data/content", "--scene", "reliability_broken_slots"})
    args.push_back(a);
  EXPECT_EQ(test::run_child(args, dir.file("out.txt")), 1);
  EXPECT_NE(test::read_text(dir.file("out.txt"))
                .find("monkey: seed 5, frame 2, scene reliability_broken_slots: Waku4 is active "
                      "while flag 14 is clear"),
            std::string::npos)
      << test::read_text(dir.file("out.txt"));
}

// The CI form of random play through every scene the game reaches. Under the sanitizers a frame
// costs several times as much, so that build plays a fifth of it.
TEST(MonkeyRun, PlaysThroughTheGameWithoutAViolation) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kFrames = 20000;
#else
  constexpr long kFrames = 100000;
#endif
  TempFolder dir;
  const int code = test::run_child(monkey_args("2024", kFrames, dir), dir.file("out.txt"));
  const std::string out = test::read_text(dir.file("out.txt"));
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find(std::to_string(kFrames) + " frames, no violation"), std::string::npos) << out;
  std::cout << out;
}

}  // namespace
}  // namespace vesk
