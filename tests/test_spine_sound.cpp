// Numbered sound effects: the player, its switch, numbers outside its clips, and the two
// control-driven components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sound/se_go2_vesk.h"
#include "game/sound/se_go_vesk.h"
#include "game/sound/vesk_audio_manager.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::SpineWorld;

// Checks that a sound number goes out with the clip stored at that index, and that a refused
// number plays nothing. The fixture starts a room holding the managers and both control
// components, then runs one frame before the test acts. Requests enter through PlaySE, play_se or
// a component's method and end up in s.audio.played, which played() checks and reduces to a list
// of numbers in order.
struct SpineSound : ::testing::Test {
  SpineWorld s;
  void SetUp() override {
    s.write_scene("room", std::string(test::kManagers) +
                              "object Bell\n"
                              "  component Se_goVesk\n"
                              "object Chime\n"
                              "  component Se_go2Vesk\n"
                              "    noSE = 26\n");
    ASSERT_TRUE(s.start("room"));
    s.frame();
  }
  veskAudioManager& player() { return *s.find<veskAudioManager>(); }
  // The numbers played, and whether each went out with the clip of its own number.
  std::vector<int> played() {
    std::vector<int> out;
    for (auto& p : s.audio.played) {
      // at() throws on an index outside the clips, so a stray number fails the test instead of
      // reading past the end.
      EXPECT_EQ(p.clip, player().clip.at(p.number)) << "sound " << p.number;
      out.push_back(p.number);
    }
    return out;
  }
};

TEST_F(SpineSound, EachNumberPlaysItsOwnClipAndTwoInOneFrameBothPlay) {
  ASSERT_EQ(player().clip.size(), 30u);
  for (int n : {0, 1, 8, 29}) player().PlaySE(n);
  // No frame runs between these calls, so 7 and 26 must both survive within one frame.
  play_se(*s.world, 7);
  play_se(*s.world, 26);
  EXPECT_EQ(played(), (std::vector<int>{0, 1, 8, 29, 7, 26}));
}

TEST_F(SpineSound, WithEffectsOffNothingPlays) {
  player().se = false;
  for (int n : {0, 12, 29, 30, -1}) player().PlaySE(n);
  s.find<Se_goVesk>()->Sego();
  EXPECT_TRUE(s.audio.played.empty());
}

TEST_F(SpineSound, ANumberOutsideTheClipsLogsOneLineNamingItAndPlaysNothing) {
  // With 30 clips the valid numbers are 0 to 29, so 30 is the first one past the end. A new
  // recorder per round keeps the count at one line.
  for (int n : {30, -1, 1000}) {
    LogRecorder log;
    player().PlaySE(n);
    ASSERT_EQ(log.lines.size(), 1u) << n;
    EXPECT_NE(log.lines[0].find("sound number " + std::to_string(n)), std::string::npos)
        << log.lines[0];
  }
  EXPECT_TRUE(s.audio.played.empty());
}

TEST_F(SpineSound, TheControlComponentsPlayTheirConfiguredNumber) {
  s.find<Se_goVesk>()->Sego();  // noSE defaults to 0, the save sound
  s.find<Se_go2Vesk>()->Sego2();
  EXPECT_EQ(played(), (std::vector<int>{0, 26}));
}

TEST(SpineSoundMissing, WithoutAPlayerTheControlsLogAndStaySilent) {
  SpineWorld s;
  s.write_scene("room", "object Bell\n  component Se_goVesk\n  component Se_go2Vesk\n");
  ASSERT_TRUE(s.start("room"));
  // Created after start, so lines logged during start-up are not counted; each call below adds
  // one.
  LogRecorder log;
  s.find<Se_goVesk>()->Sego();
  s.find<Se_go2Vesk>()->Sego2();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"veskAudioManageris nothing", "veskAudioManageris nothing"}));
  EXPECT_TRUE(s.audio.played.empty());
}

}  // namespace
}  // namespace vesk
