// Start-up and the title: the splash's choice after 4 seconds, new game and continue, the
// no-network notice, the links, and what happens when a scene lacks a manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/fade_manager.h"
#include "game/screens/moves_title_vesk.h"
#include "game/settings/links.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::SpineWorld;

// Plays the splash and title scenes on a simulated clock and checks the outcome: the current
// scene, the progress flags, the committed store, the opened pages and the error lines. write_game
// supplies four small scenes so that a scene change has somewhere to land, while the tests for
// absent managers write a reduced scene of their own. A test starts a scene, acts through a
// button, the device or the controller, advances the clock where time matters, and then looks.
// Values placed in s.store.committed stand for an earlier run's save.
constexpr std::string_view kTitle =
    "object Title\n"
    "  component MovesTitleVesk\n"
    "    NetworkWindow = @NetworkWindow\n"
    "    KAKUSI = @KAKUSI\n"
    "  object NewGameButton\n"
    "    component UiButton\n"
    "      onClick = @Title:MovesTitleVesk.NewScene\n"
    "  object ContinueButton\n"
    "    component UiButton\n"
    "      onClick = @Title:MovesTitleVesk.LoadScene\n"
    "object NetworkWindow\n"
    "object KAKUSI\n";

// The game's scenes in miniature: each holds the managers, as the real ones do.
void write_game(SpineWorld& s) {
  const std::string m(test::kManagers);
  s.write_scene("splash", m + "object Splash\n  component splashMove\n");
  s.write_scene("gdpr", m + "object Consent\n  component gdprSystem\n");
  s.write_scene("vesktitle", m + std::string(kTitle));
  s.write_scene("veskroom1", m + "object Room\n");
}

// Looks at the whole flag array, kFlagNoNetwork included, so it would also answer true while the
// network is off. The scene must hold a veskFlagManager, as the pointer is used unchecked.
bool any_progress_flag(SpineWorld& s) {
  auto& f = s.find<veskFlagManager>()->flags;
  return std::any_of(f.begin(), f.end(), [](bool b) { return b; });
}

TEST(SpineSplash, FourSecondsAfterStartTheStoredConsentPicksTheNextScene) {
  struct Case {
    std::map<std::string, int64_t, std::less<>> stored;
    bool consent_done;
    const char* next;
  };
  // Consent is read from gd000 alone: 7 counts as given just as 1 does, while an empty store or a
  // lone gd001 leads to the consent scene.
  for (const Case& c :
       {Case{{}, false, "gdpr"}, Case{{{"gd000", 1}}, true, "vesktitle"},
        Case{{{"gd000", 7}}, true, "vesktitle"}, Case{{{"gd001", 1}}, false, "gdpr"}}) {
    SCOPED_TRACE(c.next);
    SpineWorld s;
    write_game(s);
    // Filled before start, because the consent flag is expected to be loaded by the end of the
    // first frame.
    s.store.committed = c.stored;
    ASSERT_TRUE(s.start("splash"));
    s.frame();
    EXPECT_EQ(s.find<GdManager>()->flags[kConsentDone], c.consent_done);
    // Stops just short of 4 s, so the single frame after the checks is the one that reaches the
    // limit.
    s.run_before(4);
    EXPECT_EQ(s.world->scene_name(), "splash");
    EXPECT_FALSE(s.find<FadeManager>()->isFading);
    s.frame();  // at 4 s: the cut begins, black at once
    EXPECT_TRUE(s.find<FadeManager>()->isFading);
    EXPECT_EQ(s.world->scene_name(), "splash");
    s.frame();
    EXPECT_EQ(s.world->scene_name(), c.next);
    EXPECT_FALSE(any_progress_flag(s));
  }
}

struct SpineTitle : ::testing::Test {
  SpineWorld s;
  void SetUp() override {
    write_game(s);
    ASSERT_TRUE(s.start("vesktitle"));
    s.frame();
  }
  veskFlagManager& progress() { return *s.find<veskFlagManager>(); }
  // The button must be in the current scene, since neither lookup is checked for null.
  void press(std::string_view button) { s.object(button)->get<UiButton>()->click(); }
  // Back to the title the way the game comes back to it: a fade from the room.
  void return_to_title() {
    // A fade length of 0 lets the scene change finish within the three frames below. A failed
    // ASSERT here leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    s.find<FadeManager>()->LoadLevel("vesktitle", 0);
    s.frames(3);
    ASSERT_EQ(s.world->scene_name(), "vesktitle");
  }
};

TEST_F(SpineTitle, TheNetworkNoticeAndFlagZeroFollowReachabilityInTheSameFrame) {
  // The scene text declares NetworkWindow, so an empty answer means that the title has put it out
  // of sight.
  EXPECT_FALSE(s.object("NetworkWindow"));
  EXPECT_FALSE(progress().flags[kFlagNoNetwork]);
  s.device->set_network(false);
  s.frame();
  EXPECT_TRUE(s.object("NetworkWindow"));
  EXPECT_TRUE(progress().flags[kFlagNoNetwork]);
  s.device->set_network(true);
  s.frame();
  EXPECT_FALSE(s.object("NetworkWindow"));
  EXPECT_FALSE(progress().flags[kFlagNoNetwork]);
}

TEST_F(SpineTitle, TheCoverGoesThreeSecondsAfterTheStart) {
  // The argument is a time on the world's clock, not a span, so the frame already run in SetUp
  // does not shift the 3 seconds. Tests that measure from a press add next_time() for that reason.
  s.run_before(3);
  EXPECT_TRUE(s.object("KAKUSI"));
  s.frame();
  EXPECT_FALSE(s.object("KAKUSI"));
}

TEST_F(SpineTitle, NewGameClearsTheFlagsKeepsTheSaveAndIgnoresALaterPress) {
  // Saved after the title has started, so the press has something on disk to leave alone. It also
  // gives the later ContinueButton press something to load: a surviving handler would turn
  // kFlagPicked3 back on and be noticed.
  s.store.committed = {{"veskflag081", 1}};
  progress().flags[kFlagPicked3] = true;
  press("NewGameButton");
  EXPECT_FALSE(any_progress_flag(s));
  EXPECT_EQ(s.find<MovesTitleVesk>(), nullptr) << "the controller is gone";
  press("ContinueButton");  // within the fade: no handler is left
  EXPECT_FALSE(progress().flags[kFlagPicked3]);
  // Brackets the scene change: still the title about 0.9 s after the press, and the room about 0.2
  // s later, so the change falls between roughly 0.9 and 1.1 s.
  s.run_before(s.next_time() + 0.9);
  EXPECT_EQ(s.world->scene_name(), "vesktitle");
  s.run_before(s.next_time() + 0.2);
  EXPECT_EQ(s.world->scene_name(), "veskroom1");
  EXPECT_FALSE(any_progress_flag(s));
  EXPECT_EQ(s.store.committed, (decltype(s.store.committed){{"veskflag081", 1}}));
}

TEST_F(SpineTitle, ContinueLoadsTheSaveInTheFrameOfThePress) {
  s.store.committed = {{"veskflag081", 1}, {"veskflag012", 7}};
  // Set in memory but absent from the save. A load that merely added saved flags to the current
  // ones would leave it on.
  progress().flags[kFlagItem7Used] = true;
  press("ContinueButton");
  EXPECT_TRUE(progress().flags[kFlagPicked3]);
  EXPECT_TRUE(progress().flags[kFlagSelected2]);
  EXPECT_FALSE(progress().flags[kFlagItem7Used]) << "reset before loading";
  EXPECT_EQ(s.find<MovesTitleVesk>(), nullptr);
  s.run_before(s.next_time() + 1.1);
  EXPECT_EQ(s.world->scene_name(), "veskroom1");
  // Checked again in the new scene, because veskroom1 declares managers of its own and the loaded
  // progress must outlive the change.
  EXPECT_TRUE(progress().flags[kFlagPicked3]);
}

TEST_F(SpineTitle, ContinueAfterAnUnsavedNewGameBringsBackTheLastSave) {
  s.store.committed = {{"veskflag081", 1}};
  press("NewGameButton");
  // Waiting for the fade in as well means return_to_title begins its own fade with none still
  // running.
  s.run_before(s.next_time() + 2.1);  // the whole fade, out and in
  ASSERT_EQ(s.world->scene_name(), "veskroom1");
  progress().flags[kFlagObtained5] = true;  // played, never saved
  return_to_title();
  press("ContinueButton");
  EXPECT_TRUE(progress().flags[kFlagPicked3]);
  EXPECT_FALSE(progress().flags[kFlagObtained5]);
}

TEST_F(SpineTitle, TheSocialLinksOpenTheirPages) {
  // Called directly, since the miniature title has no buttons for the links.
  s.find<MovesTitleVesk>()->FollowTwitter();
  s.find<MovesTitleVesk>()->FollowFacebook();
  s.find<MovesTitleVesk>()->FollowYouTube();
  EXPECT_EQ(s.device->opened_urls(),
            (std::vector<std::string>{std::string(kLinkTwitter), std::string(kLinkFacebook),
                                      std::string(kLinkYouTube)}));
  // The comparison above uses the same constant on both sides and would pass with any address, so
  // the subscribe parameter is checked separately.
  EXPECT_NE(kLinkYouTube.find("sub_confirmation=1"), std::string_view::npos);
}

TEST(SpinePrivacyPolicy, OnlyJapaneseDevicesGetTheJapaneseEdition) {
  struct Case {
    const char* lang;
    std::string_view url;
  };
  // The region and encoding after "ja" do not prevent the match, and other languages, ko and
  // zh-Hant among them, fall back to English.
  for (const Case& c :
       {Case{"ja_JP.UTF-8", kLinkPrivacyPolicyJa}, Case{"en_US", kLinkPrivacyPolicyEn},
        Case{"ko", kLinkPrivacyPolicyEn}, Case{"zh-Hant", kLinkPrivacyPolicyEn},
        Case{"fr_FR", kLinkPrivacyPolicyEn}}) {
    // A new world for each language keeps opened_urls down to the one page of this round.
    SpineWorld s(c.lang);
    write_game(s);
    ASSERT_TRUE(s.start("vesktitle"));
    s.frame();
    s.find<MovesTitleVesk>()->PrivacyPolicyPUSH();
    EXPECT_EQ(s.device->opened_urls(), std::vector<std::string>{std::string(c.url)}) << c.lang;
  }
}

// A scene without the managers it needs is a content error; it must cost an error line, not
// the game.
TEST(SpineMissingManagers, TheSplashWithoutAConsentStoreStaysAndLogs) {
  SpineWorld s;
  s.write_scene("splash", "object Splash\n  component splashMove\n");
  ASSERT_TRUE(s.start("splash"));
  LogRecorder log;
  // Runs past the 4 s at which the splash would normally leave.
  s.run_before(5);
  EXPECT_EQ(s.world->scene_name(), "splash");
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "GdManageris nothing"), log.lines.end());
}

TEST(SpineMissingManagers, TheTitleWithoutAFaderDoesNotStartAGame) {
  SpineWorld s;
  s.write_scene("vesktitle",
                "object FlagStore\n  component veskFlagManager\n" + std::string(kTitle));
  ASSERT_TRUE(s.start("vesktitle"));
  s.frame();
  // A witness for both presses: if either reset the progress before finding that there is no
  // fader, this flag would be lost.
  s.find<veskFlagManager>()->flags[kFlagPicked3] = true;
  LogRecorder log;
  s.object("NewGameButton")->get<UiButton>()->click();
  s.object("ContinueButton")->get<UiButton>()->click();
  // With nothing saved, the continue first says so and goes on once that has been read.
  for (int i = 0; i < 120; ++i) s.frame();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"FadeManageris nothing", "FadeManageris nothing"}));
  // Unlike after a successful press, the controller must remain, so the player can still use the
  // title.
  EXPECT_NE(s.find<MovesTitleVesk>(), nullptr);
  EXPECT_TRUE(s.find<veskFlagManager>()->flags[kFlagPicked3]);
  s.frames(2);
}

TEST(SpineMissingManagers, TheTitleWithoutAProgressStoreStillShowsTheNotice) {
  SpineWorld s;
  s.write_scene("vesktitle", std::string(kTitle));
  ASSERT_TRUE(s.start("vesktitle"));
  // No frame has been run yet at this point, so the recorder catches what both frames below log.
  LogRecorder log;
  s.device->set_network(false);
  s.frames(2);
  EXPECT_TRUE(s.object("NetworkWindow"));
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"veskFlagManageris nothing", "veskFlagManageris nothing"}));
}

}  // namespace
}  // namespace vesk
