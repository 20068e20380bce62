// Random play: the monkey's selection check on a hand-set room, and `vesk --monkey` runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/monkey_game.h"
#include "backends/offscreen/ads_offscreen.h"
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
  Monkey monkey_{1, vesk_monkey_game()};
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

// A full-screen cover with no advertisement on it: the soft-lock random play must notice. The
// ad services are the offscreen ones the monkey plays against.
class MonkeyCovers : public ::testing::Test {
 public:
  static MonkeyGame covers_only() {
    MonkeyGame g;
    g.covers = {"Load1"};
    return g;
  }
  MonkeyCovers() {
    cover_.set_active(false);
    ads_.pump();
  }
  // Runs game time in frames of 1/60 s; what the check said first, if anything.
  std::string run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      world_.frame({});
      if (std::string broken = monkey_.check(world_); !broken.empty()) return broken;
    }
    return {};
  }
  // An interstitial on screen, as the return placement shows one.
  void show_ad() {
    Interstitial i = ads_.create_interstitial("unit");
    ads_.load_interstitial(i, {});
    ads_.pump();
    ads_.show_interstitial(i);
  }

  test::LogRecorder quiet_;
  OffscreenAdNetwork ads_;
  OffscreenVideoAds video_;
  World world_{Services{.ads = &ads_, .video_ads = &video_}};
  Object& cover_ = world_.create_object("Load1");
  MonkeyGame game_ = covers_only();
  Monkey monkey_{1, game_};
};

TEST_F(MonkeyCovers, ACoverWithNothingOnItForMoreThanFiveSecondsIsAViolation) {
  Monkey monkey{1, game_};
  cover_.set_active(true);
  std::string broken;
  for (int i = 0; i < 60 * 5 && broken.empty(); ++i) {
    world_.frame({});
    broken = monkey.check(world_);
  }
  EXPECT_EQ(broken, "") << "five seconds are allowed: a fade may end under a cover";
  world_.frame({});
  EXPECT_EQ(monkey.check(world_),
            "Load1 has covered the screen for 5.0 s with no advertisement on it");
}

TEST_F(MonkeyCovers, ACoverOverAnAdvertisementOrGoneInTimeIsFine) {
  struct Case {
    const char* name;
    std::function<void(MonkeyCovers&)> set_up;
  };
  const Case cases[] = {
      {"no cover", [](MonkeyCovers&) {}},
      {"over an interstitial",
       [](MonkeyCovers& t) {
         t.cover_.set_active(true);
         t.show_ad();
       }},
      {"over a video",
       [](MonkeyCovers& t) {
         t.cover_.set_active(true);
         t.video_.initialize("game", false);
         t.video_.pump();
         t.video_.show();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Monkey monkey{1, game_};
    cover_.set_active(false);
    c.set_up(*this);
    std::string broken;
    for (int i = 0; i < 60 * 20 && broken.empty(); ++i) {
      world_.frame({});
      broken = monkey.check(world_);
    }
    EXPECT_EQ(broken, "");
    ads_.close_interstitial();
    video_.close();
  }
}

TEST_F(MonkeyCovers, TheClockStartsAgainOnceTheCoverGoesOrAnAdComes) {
  cover_.set_active(true);
  EXPECT_EQ(run(4), "");
  cover_.set_active(false);
  EXPECT_EQ(run(1), "");
  cover_.set_active(true);
  EXPECT_EQ(run(4), "");
  show_ad();
  EXPECT_EQ(run(1), "");
  ads_.close_interstitial();
  EXPECT_EQ(run(4), "");
  EXPECT_NE(run(2), "");
}

TEST_F(MonkeyCovers, TimeInTheBackgroundDoesNotCount) {
  cover_.set_active(true);
  EXPECT_EQ(run(4), "");
  FrameInput away;
  away.pause = 1;
  world_.frame(away);
  EXPECT_EQ(monkey_.check(world_), "");
  FrameInput background;
  for (int i = 0; i < 600; ++i) {
    world_.frame(background);
    EXPECT_EQ(monkey_.check(world_), "");
  }
  FrameInput back;
  back.pause = -1;
  world_.frame(back);
  EXPECT_EQ(monkey_.check(world_), "");
  EXPECT_NE(run(1.5), "");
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
#if !defined(__SANITIZE_ADDRESS__)
  // Both endings included: the weighted choice of controls plays the game through.
  EXPECT_NE(out.find("every scene reached"), std::string::npos) << out;
#endif
  std::cout << out;
}

}  // namespace
}  // namespace vesk
