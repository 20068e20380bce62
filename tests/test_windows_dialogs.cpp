// The quit dialog and the back key, the back-to-title dialog, and the ending screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/flags.h"
#include "game/screens/fade_manager.h"
#include "game/screens/move_end_vesk.h"
#include "game/settings/links.h"
#include "windows_world.h"

namespace vesk {
namespace {

using test::near;
using test::WindowsWorld;

// The two dialogs are parked at different places, x 4500 and x 6500. Opening one moves it to the
// origin and closing it puts it back, so a position tells both which dialog moved and whether it
// is up.
std::string dialogs_scene() {
  return test::windows_managers() +
         "object Dialogs\n"
         "  component Daiarogu\n"
         "    End1 = @End1\n"
         "  component TitleDaiarogu\n"
         "    Title1 = @Title1\n"
         "object End1\n  pos 4500 0\n"
         "object Title1\n  pos 6500 0\n";
}

// The key is down only in the frame that is given this input; a plain frame() afterwards carries
// no press.
FrameInput back_key() {
  FrameInput in;
  in.back = true;
  return in;
}

DeviceOptions on(RuntimePlatform p) {
  DeviceOptions d;
  d.platform = p;
  return d;
}

TEST(QuitDialog, TheBackKeyOpensItOnAndroidOnly) {
  struct Case {
    RuntimePlatform platform;
    bool opens;
  };
  // The desktop case runs the same presses and expects the dialog to stay parked at 4500.
  for (const Case& c :
       {Case{RuntimePlatform::Android, true}, Case{RuntimePlatform::Desktop, false}}) {
    SCOPED_TRACE(c.opens ? "Android" : "desktop");
    WindowsWorld w(on(c.platform));
    ASSERT_TRUE(w.start("dialogs", dialogs_scene()));
    w.frames(3);
    w.frame(back_key());
    EXPECT_TRUE(near(w.pos("End1"), c.opens ? Vec3{0, 0, 0} : Vec3{4500, 0, 0}));
    // Pressed again while it is up: it stays where it is.
    w.frame(back_key());
    w.frames(3);
    EXPECT_TRUE(near(w.pos("End1"), c.opens ? Vec3{0, 0, 0} : Vec3{4500, 0, 0}));
    EXPECT_TRUE(near(w.pos("Title1"), {6500, 0, 0}));
    // The second press neither closes the dialog nor counts as a yes: quitting is left to PushYes.
    EXPECT_FALSE(w.device->quit_requested());
    EXPECT_EQ(w.sounds(), std::vector<int>{});
  }
}

TEST(QuitDialog, NoPutsItAwayAndYesQuits) {
  WindowsWorld w(on(RuntimePlatform::Android));
  ASSERT_TRUE(w.start("dialogs", dialogs_scene()));
  w.frame(back_key());
  w.call("Daiarogu", "PushNo");
  w.frame();
  EXPECT_TRUE(near(w.pos("End1"), {4500, 0, 0}));
  EXPECT_FALSE(w.device->quit_requested());
  // Opening it a second time shows that PushNo leaves the dialog ready for the next press.
  w.frame(back_key());
  w.call("Daiarogu", "PushYes");
  // Checked with no frame in between: the request is made inside the call itself.
  EXPECT_TRUE(w.device->quit_requested());
  EXPECT_EQ(w.sounds(), std::vector<int>{});
}

TEST(TitleDialog, OpensClosesAndYesFadesToTheTitleInTwoSeconds) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("dialogs", dialogs_scene()));
  // The title scene has to be written before the fade ends, since that is when it gets loaded by
  // name.
  w.write_scene("vesktitle", test::windows_managers());
  w.frame();
  w.call("TitleDaiarogu", "TitleBotton");
  w.frame();
  EXPECT_TRUE(near(w.pos("Title1"), {0, 0, 0}));
  w.call("TitleDaiarogu", "PushNoBot");
  w.frame();
  EXPECT_TRUE(near(w.pos("Title1"), {6500, 0, 0}));
  EXPECT_EQ(w.sounds(), std::vector<int>{});

  w.call("TitleDaiarogu", "PushYesBot");
  // The fade is already under way when the call returns, before another frame has run.
  EXPECT_TRUE(w.find<FadeManager>()->isFading);
  // At 60 frames a second 2 s are 120 frames. After 115 the old scene must still be there, and
  // after 125 the title must have replaced it, which leaves five frames of tolerance on either
  // side.
  w.frames(115);  // the fade-out takes 2 s
  EXPECT_EQ(w.world->scene_name(), "dialogs");
  w.frames(10);
  EXPECT_EQ(w.world->scene_name(), "vesktitle");
  EXPECT_EQ(w.sounds(), std::vector<int>{});
}

// The notice window is authored inactive, so a test that finds it active knows the ending screen's
// code switched it on.
std::string ending_scene() {
  return test::windows_managers() +
         "object Ending\n"
         "  component MoveEndVesk\n"
         "    NetworkWindow = @NetworkWindow\n"
         "    EndBGM = [\"sound/bgm_ending.wav\", 0.7]\n"
         "object NetworkWindow inactive\n";
}

TEST(EndingScreen, ItsMusicFollowsTheMusicOffFlag) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "music off" : "music on");
    WindowsWorld w;
    // A plain scene comes first because the flag must be set before the ending starts; it also
    // shows that flags outlive a scene change.
    w.write_scene("room", test::windows_managers());
    ASSERT_TRUE(w.world->load_scene_now("room"));
    w.flags()[kFlagBgmOff] = off;
    w.write_scene("veskending1", ending_scene());
    w.world->load_scene("veskending1");
    // Unlike load_scene_now, load_scene takes effect during the frames that follow, so the scene
    // name is checked before anything is looked up in it.
    w.frames(2);
    ASSERT_EQ(w.world->scene_name(), "veskending1");
    EXPECT_EQ(w.find<MoveEndVesk>()->EndBGM.playing(), !off);
    // The volume is 0.7 in both cases: with the flag set the music is not played, rather than
    // played at zero volume.
    EXPECT_FLOAT_EQ(w.find<MoveEndVesk>()->EndBGM.current_volume(), 0.7f);
  }
}

TEST(EndingScreen, TheNoticeFollowsTheNetworkFromTheFirstFrame) {
  DeviceOptions d;
  d.offline = true;
  WindowsWorld w(d);
  ASSERT_TRUE(w.start("veskending2", ending_scene()));
  w.frame();
  EXPECT_TRUE(w.active("NetworkWindow")) << "authored inactive, settled by the first frame";
  EXPECT_TRUE(w.flags()[kFlagNoNetwork]);
  // The network comes back while the scene is running; one frame is enough to hide the notice and
  // clear the flag, so the state is followed and not just read at the start.
  w.device->set_network(true);
  w.frame();
  EXPECT_FALSE(w.active("NetworkWindow"));
  EXPECT_FALSE(w.flags()[kFlagNoNetwork]);
}

TEST(EndingScreen, LinksAndTheWayBackToTheTitle) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("veskending1", ending_scene()));
  w.write_scene("vesktitle", test::windows_managers());
  w.frame();
  w.call("MoveEndVesk", "OnFollow");
  w.call("MoveEndVesk", "OnReview");
  w.call("MoveEndVesk", "GamesApp");
  // Comparing the whole list checks the order too, and that each call opens exactly one page.
  EXPECT_EQ(w.device->opened_urls(),
            (std::vector<std::string>{std::string(kLinkTwitter), std::string(kLinkStorePage),
                                      std::string(kLinkDeveloperPage)}));
  w.call("MoveEndVesk", "OnTitle");
  // The same two-second fade as from the title dialog: still here after 115 frames, gone after
  // 125.
  w.frames(115);
  EXPECT_EQ(w.world->scene_name(), "veskending1");
  w.frames(10);
  EXPECT_EQ(w.world->scene_name(), "vesktitle");
  EXPECT_EQ(w.sounds(), std::vector<int>{});
}

}  // namespace
}  // namespace vesk
