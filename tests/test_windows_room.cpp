// The room's windows: what opens by itself on start, every window operation's sound, flag and
// slide, saving, the links and the no-network notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/flags.h"
#include "game/settings/links.h"
#include "windows_world.h"

namespace vesk {
namespace {

using test::near;
using test::WindowsWorld;

// Every window starts somewhere no operation sends it, so any move shows; the save message and
// the notice start active, so their deactivation on start shows.
std::string room_scene() {
  // The managers come first in the text because the scene also needs the flags that the tests read
  // and write through w.flags(). Names after the @ signs refer to objects declared further down in
  // the same text.
  return test::windows_managers() +
         "object Room\n"
         "  component MovesWindowVesk\n"
         "    storywindow = @storywindow\n"
         "    seikou = @seikou\n"
         "    Howto = @Howto\n"
         "    Menuwindow = @Menuwindow\n"
         "    NetworkWindow = @NetworkWindow\n"
         "    SNSwindow = @SNSwindow\n"
         "    HINTwindow = @HINTwindow\n"
         "    TITLEBACKWINDOW = @TITLEBACKWINDOW\n"
         "  component BgmManagerVesk\n"
         "    BgmWindow = @BgmWindow\n"
         "    Player_BGM = [\"sound/bgm_room.wav\", 0.5]\n"
         "object storywindow\n  pos 11 0\n"
         "object seikou\n"
         "object Howto\n  pos 12 0\n"
         "object Menuwindow\n  pos 13 0\n"
         "object NetworkWindow\n"
         "object SNSwindow\n  pos 14 0\n"
         "object HINTwindow\n  pos 15 0\n"
         "object TITLEBACKWINDOW\n  pos 16 0\n"
         "object BgmWindow\n  pos 17 0\n";
}

// The windows that are moved rather than shown and hidden, so seikou and NetworkWindow are left
// out. The table test saves positions in this order and later compares them by the same index.
const char* const kWindows[] = {"storywindow", "Howto",           "Menuwindow", "SNSwindow",
                                "HINTwindow",  "TITLEBACKWINDOW", "BgmWindow"};

// A room whose story and how-to-play were closed before, so nothing moves on start.
struct RoomWindows : ::testing::Test {
  WindowsWorld w;
  // The two closed flags have to be set between the load and the first frame, because components
  // start in that frame and an unset flag would bring its window to the origin. The last call
  // throws away sounds heard so far, so a test begins with an empty list.
  void SetUp() override {
    w.write_scene("room", room_scene());
    ASSERT_TRUE(w.world->load_scene_now("room"));
    w.flags()[kFlagStoryClosed] = true;
    w.flags()[kFlagHowtoplayClosed] = true;
    w.frame();
    w.sounds();
  }
};

// Each case runs one operation by name in a new world, then checks its sound, its flag, the path
// of its window and the stillness of the others. A new world per case keeps every window at its
// odd starting place.
TEST(RoomWindowsTable, EachOperationPlaysItsSoundAndSlidesOneWindow) {
  struct Case {
    const char* type;
    const char* op;
    int flag;  // set before the sound, or -1
    const char* window;
    Vec3 target;
    // Zero stands for a window that jumps at the next slide update; otherwise it is the length of
    // the slide, and the checks below take a different path.
    float seconds;
  };
  const Case cases[] = {
      {"MovesWindowVesk", "OpenHowtoplay", -1, "Howto", {0, 0, 0}, 0.8f},
      {"MovesWindowVesk", "CloseHowtoplay", kFlagHowtoplayClosed, "Howto", {-3000, 0, 0}, 0.8f},
      {"MovesWindowVesk", "CloseStory", kFlagStoryClosed, "storywindow", {-7500, 0, 0}, 0},
      {"MovesWindowVesk", "MenuOpen", -1, "Menuwindow", {0, 0, 0}, 0.8f},
      {"MovesWindowVesk", "MenuClose", -1, "Menuwindow", {3000, 0, 0}, 0.8f},
      {"MovesWindowVesk", "SNSOpen", -1, "SNSwindow", {0, 0, 0}, 0.8f},
      {"MovesWindowVesk", "SNSClose", -1, "SNSwindow", {-6500, 0, 0}, 0.8f},
      {"MovesWindowVesk", "HintOpen", -1, "HINTwindow", {0, 0, 0}, 0.8f},
      {"MovesWindowVesk", "HintClose", -1, "HINTwindow", {-9000, 0, 0}, 0.8f},
      {"MovesWindowVesk", "TitleBackOpen", -1, "TITLEBACKWINDOW", {0, 0, 0}, 0},
      {"MovesWindowVesk", "TitleBackClose", -1, "TITLEBACKWINDOW", {6500, 0, 0}, 0},
      {"BgmManagerVesk", "OpenBgmWindow", -1, "BgmWindow", {0, 0, 0}, 0.8f},
      {"BgmManagerVesk", "CloseBgmWindow", -1, "BgmWindow", {-4500, 0, 0}, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    WindowsWorld w;
    w.write_scene("room", room_scene());
    ASSERT_TRUE(w.world->load_scene_now("room"));
    // The flag that a case should set starts false and the other starts true. For CloseStory the
    // story flag is false, so storywindow opens by itself at the origin in the first frame and the
    // close has a real distance to cover, from 0 to -7500. With flag -1 both start true and
    // nothing opens.
    w.flags()[kFlagStoryClosed] = c.flag != kFlagStoryClosed;
    w.flags()[kFlagHowtoplayClosed] = c.flag != kFlagHowtoplayClosed;
    w.frame();
    w.sounds();
    // Taken after the first frame, so that a window which opened on start is measured from where
    // it went, not from its place in the scene text.
    const Vec3 from = w.pos(c.window);
    std::vector<Vec3> others;
    for (const char* name : kWindows) others.push_back(w.pos(name));

    bool flag_at_sound = false;
    // The hook looks at the flag at the moment the sound plays. Checking after the call alone
    // could not tell which of the two came first.
    if (c.flag >= 0) w.trace.on_sound = [&] { flag_at_sound = w.flags()[c.flag]; };
    w.call(c.type, c.op);
    // The hook is removed right after the call, so later sounds cannot change what was recorded
    // for this one.
    w.trace.on_sound = nullptr;
    EXPECT_EQ(w.sounds(), std::vector<int>{8});
    if (c.flag >= 0) {
      EXPECT_TRUE(w.flags()[c.flag]);
      EXPECT_TRUE(flag_at_sound) << "the flag is written before the sound";
    }

    if (c.seconds == 0) {
      w.frame();  // in place at the next slide update, without motion
      EXPECT_TRUE(near(w.pos(c.window), c.target));
    } else {
      w.frames(45);  // 44 frame times in: about 0.73 s
      const Vec3 p = w.pos(c.window);
      // Both checks are needed: a window that jumped would already be at the target, and one that
      // never set off would still be at its start.
      EXPECT_FALSE(near(p, c.target));
      EXPECT_FALSE(near(p, from));
      w.frames(5);  // 0.82 s
      EXPECT_TRUE(near(w.pos(c.window), c.target));
    }
    // The window under test is skipped; the rest must be where they were before the call, which
    // catches an operation wired to the wrong object.
    for (size_t i = 0; i < std::size(kWindows); ++i) {
      if (std::string_view(kWindows[i]) == c.window) continue;
      EXPECT_TRUE(near(w.pos(kWindows[i]), others[i])) << kWindows[i] << " moved";
    }
    // The earlier read already took the 8, so this covers the frames of the slide: neither its
    // progress nor its end makes a sound.
    EXPECT_EQ(w.sounds(), std::vector<int>{});
  }
}

// Runs the four combinations of the two flags through a real change of scene, since one window
// opening must not depend on the other.
TEST(RoomWindowsStart, StoryAndHowToPlayOpenUntilClosedOnce) {
  struct Case {
    bool story_closed, howto_closed;
  };
  for (const Case& c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "story closed " << c.story_closed << ", how-to closed " << c.howto_closed);
    WindowsWorld w;
    // The title's continue: the loaded flags are in place before the room is made.
    w.write_scene("title", test::windows_managers());
    // The title has its managers too, which gives the flags somewhere to live before the room
    // exists. They must still hold once the room has replaced the title.
    ASSERT_TRUE(w.world->load_scene_now("title"));
    w.flags()[kFlagStoryClosed] = c.story_closed;
    w.flags()[kFlagHowtoplayClosed] = c.howto_closed;
    w.write_scene("room", room_scene());
    // This only queues the load. The frame below still belongs to the title and makes the room at
    // its end, so the room's components have not started when the scene name is checked.
    w.world->load_scene("room");
    w.frame();
    ASSERT_EQ(w.world->scene_name(), "room");

    w.frame();  // the room's first frame: in place at once, silent
    // Comparing two booleans tests both directions at once: the window is at the origin exactly
    // when its flag was unset, and otherwise still at its place from the scene text, such as x =
    // 11.
    EXPECT_EQ(near(w.pos("storywindow"), {0, 0, 0}), !c.story_closed);
    EXPECT_EQ(near(w.pos("Howto"), {0, 0, 0}), !c.howto_closed);
    EXPECT_FALSE(w.active("seikou"));
    EXPECT_FALSE(w.active("NetworkWindow"));
    // One second is longer than the 0.8 s slides, so a late or slow opening would have shown by
    // now.
    w.frames(60);
    EXPECT_EQ(near(w.pos("storywindow"), {0, 0, 0}), !c.story_closed);
    EXPECT_EQ(near(w.pos("Howto"), {0, 0, 0}), !c.howto_closed);
    EXPECT_TRUE(near(w.pos("Menuwindow"), {13, 0, 0}));
    EXPECT_EQ(w.sounds(), std::vector<int>{});
  }
}

TEST_F(RoomWindows, SavingTwiceWritesTwiceAndTheMessageStaysUntilTheMenuCloses) {
  w.flags()[kFlagItem7Used] = true;
  w.call("MovesWindowVesk", "MenuOpen");
  w.sounds();
  w.call("MovesWindowVesk", "Save");
  w.call("MovesWindowVesk", "Save");
  // The lines are taken before another frame runs, so the writes and sounds counted here were made
  // inside the two Save calls, not by the commit at the end of a frame.
  const std::vector<std::string> lines = w.take_lines();
  int writes = 0, sounds = 0;
  for (const std::string& l : lines) {
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test.
    writes += l.rfind("store_write key=veskflag", 0) == 0 ? 1 : 0;
    sounds += l == "sound n=0" ? 1 : 0;
  }
  // A save writes 256 flag keys whether or not they changed: nothing changed between the two
  // calls, yet the second one writes the full set again.
  EXPECT_EQ(writes, 2 * 256);
  EXPECT_EQ(sounds, 2);
  EXPECT_TRUE(w.active("seikou"));
  w.frames(30);
  EXPECT_TRUE(w.active("seikou"));
  // The store is read after frames have run, because writes are committed at the end of a frame.
  // The key expected to be 0 shows that a save stores the flags' values and does not simply put 1
  // everywhere.
  EXPECT_EQ(w.store->get("veskflag107"), 1);
  EXPECT_EQ(w.store->get("veskflag147"), 1);
  EXPECT_EQ(w.store->get("veskflag149"), 0);

  w.call("MovesWindowVesk", "MenuClose");
  EXPECT_FALSE(w.active("seikou"));
  // The message is brought back with another save, because closing the menu has just hidden it;
  // then a different window's close has to hide it as well.
  w.call("MovesWindowVesk", "Save");
  w.call("MovesWindowVesk", "SNSClose");
  EXPECT_FALSE(w.active("seikou"));

  w.call("MovesWindowVesk", "Save");
  // Loading the room again by name replaces it at the end of the first frame, and the second frame
  // runs the new room's start. The new seikou is active in the scene text, so it is hidden by that
  // start.
  w.world->load_scene("room");
  w.frames(2);
  EXPECT_FALSE(w.active("seikou")) << "a new scene start hides it";
}

TEST_F(RoomWindows, TheNoticeFollowsTheNetworkWhileAWindowIsOpen) {
  w.call("MovesWindowVesk", "MenuOpen");
  w.frames(10);
  EXPECT_FALSE(w.active("NetworkWindow"));
  EXPECT_FALSE(w.flags()[kFlagNoNetwork]);

  // Changing the device does not touch the game directly; the next frame has to notice it and
  // update the flag and the notice together.
  w.device->set_network(false);
  w.frame();
  EXPECT_TRUE(w.active("NetworkWindow"));
  EXPECT_TRUE(w.flags()[kFlagNoNetwork]);
  // With the 10 frames before and the one that noticed the loss, the menu has now had 61 frames,
  // enough for its 0.8 s slide to finish under the notice.
  w.frames(50);
  EXPECT_TRUE(w.active("NetworkWindow"));
  EXPECT_TRUE(near(w.pos("Menuwindow"), {0, 0, 0})) << "the menu's slide goes on";

  w.device->set_network(true);
  w.frame();
  EXPECT_FALSE(w.active("NetworkWindow"));
  EXPECT_FALSE(w.flags()[kFlagNoNetwork]);
  // The single 8 belongs to MenuOpen, so the notice came and went silently.
  EXPECT_EQ(w.sounds(), std::vector<int>{8});
}

TEST_F(RoomWindows, EachLinkOpensItsPageAndDoesNothingElse) {
  struct Case {
    const char* op;
    std::string_view url;
  };
  for (const Case& c :
       {Case{"OnBBSgoto", kLinkForum}, Case{"FollowTwitter", kLinkTwitter},
        Case{"FollowFacebook", kLinkFacebook}, Case{"FollowYouTube", kLinkYouTube},
        Case{"GamesApp", kLinkDeveloperPage}, Case{"HintYoutube", kLinkHintVideo}}) {
    SCOPED_TRACE(c.op);
    // The cases share one world and the list of opened pages keeps growing, so each case compares
    // with the count just before its own call.
    const size_t before = w.device->opened_urls().size();
    w.call("MovesWindowVesk", c.op);
    ASSERT_EQ(w.device->opened_urls().size(), before + 1);
    EXPECT_EQ(w.device->opened_urls().back(), c.url);
    EXPECT_EQ(w.sounds(), std::vector<int>{});
  }
}

// Checks the constants themselves, including kLinkStorePage, which none of the operations in the
// table above opens.
TEST(RoomWindowsLinks, EveryLinkIsAWebLink) {
  for (std::string_view url : {kLinkForum, kLinkTwitter, kLinkFacebook, kLinkYouTube,
                               kLinkDeveloperPage, kLinkHintVideo, kLinkStorePage})
    EXPECT_TRUE(is_web_link(url)) << url;
}

}  // namespace
}  // namespace vesk
