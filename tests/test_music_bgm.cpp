// Background music: on or off by progress flag 149 from scene to scene and through a save and
// a continue, and the volume, which belongs to the scene and is never kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "game/core/flags.h"
#include "game/sound/bgm_manager_vesk.h"
#include "windows_world.h"

namespace vesk {
namespace {

using test::WindowsWorld;

// A scene with music at `volume`, its slider bound to `slider_op`.
std::string music_scene(float volume, const char* slider_op = "click_slider") {
  // The handler path is put together from text, so "SetVolume" yields
  // "@Music:BgmManagerVesk.SetVolume". std::to_string writes six decimals, so 0.6f goes into the
  // scene as 0.600000.
  return test::windows_managers() +
         "object Music\n"
         "  component BgmManagerVesk\n"
         "    BgmWindow = @BgmWindow\n"
         "    Player_BGM = [\"sound/bgm_room.wav\", " +
         std::to_string(volume) +
         "]\n"
         "    slider3 = @slider3\n"
         "object BgmWindow\n  pos -4500 0\n"
         "  object slider3\n"
         "    component UiSlider\n"
         "      onValueChanged = @Music:BgmManagerVesk." +
         slider_op + "\n";
}

// Looked up anew on each call, since the tests change scenes in between. The result is
// dereferenced unchecked, so the current scene must hold the component.
BgmManagerVesk& bgm(WindowsWorld& w) { return *w.find<BgmManagerVesk>(); }
UiSlider& slider(WindowsWorld& w) { return *w.object("slider3").get<UiSlider>(); }

TEST(Music, OnStartTheSliderShowsTheVolumeAndTheFlagDecides) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "music off" : "music on");
    WindowsWorld w;
    // A scene without music comes first, so the flag is already set when the music scene's manager
    // starts and has to read it.
    w.write_scene("before", test::windows_managers());
    ASSERT_TRUE(w.world->load_scene_now("before"));
    w.flags()[kFlagBgmOff] = off;
    w.write_scene("scene", music_scene(0.6f));
    w.world->load_scene("scene");
    w.frames(2);
    ASSERT_EQ(w.world->scene_name(), "scene");
    EXPECT_FLOAT_EQ(slider(w).value, 0.6f);
    // The flag has the inverse sense: true means silence. The volume below is expected to be 0.6
    // in both cases, so it is applied even when nothing plays.
    EXPECT_EQ(bgm(w).Player_BGM.playing(), !off);
    EXPECT_FLOAT_EQ(bgm(w).Player_BGM.current_volume(), 0.6f);
  }
}

TEST(Music, OffCarriesAcrossASceneChangeAndOnAgain) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("one", music_scene(0.6f)));
  w.frame();
  ASSERT_TRUE(bgm(w).Player_BGM.playing());
  // BgmStop has two effects, and both matter: it halts this scene's player, and it sets the flag
  // that the next scene's manager reads.
  w.call("BgmManagerVesk", "BgmStop");
  EXPECT_FALSE(bgm(w).Player_BGM.playing());
  EXPECT_TRUE(w.flags()[kFlagBgmOff]);
  EXPECT_EQ(w.sounds(), std::vector<int>{});

  w.write_scene("two", music_scene(0.3f));
  w.world->load_scene("two");
  w.frames(2);
  ASSERT_EQ(w.world->scene_name(), "two");
  // Scene two has a player of its own that nobody stopped, so only the flag can keep it silent.
  EXPECT_FALSE(bgm(w).Player_BGM.playing());
  EXPECT_TRUE(w.flags()[kFlagBgmOff]);

  w.call("BgmManagerVesk", "BgmPlay");
  EXPECT_TRUE(bgm(w).Player_BGM.playing());
  EXPECT_FALSE(w.flags()[kFlagBgmOff]);
  w.world->load_scene("one");
  w.frames(2);
  EXPECT_TRUE(bgm(w).Player_BGM.playing());
}

// The title plays on the fresh flags even when the save had music off; the continued room
// follows the save.
TEST(Music, OffCarriesAcrossSaveRestartAndContinue) {
  WindowsWorld w;
  const std::string room = music_scene(0.6f) +
                           "object Windows\n"
                           "  component MovesWindowVesk\n";
  // The scene keeps this name because the continue below must lead back to it.
  w.write_scene("veskroom1", room);
  ASSERT_TRUE(w.world->load_scene_now("veskroom1"));
  w.frame();
  w.call("BgmManagerVesk", "BgmStop");
  w.call("MovesWindowVesk", "Save");
  w.frame();  // the store commits at the end of the frame
  // Checked before the restart, so that a failed save is not mistaken for a failed continue.
  ASSERT_EQ(w.store->get("veskflag149"), 1);

  // Only the title is written after this; the room's scene is expected to be still there from
  // before the restart.
  w.restart();
  w.write_scene("vesktitle", music_scene(0.6f) +
                                 "object Title\n"
                                 "  component MovesTitleVesk\n");
  ASSERT_TRUE(w.world->load_scene_now("vesktitle"));
  w.frame();
  EXPECT_TRUE(bgm(w).Player_BGM.playing()) << "the title follows the fresh flags";
  w.call("MovesTitleVesk", "LoadScene");
  // Waits for the scene by name, so the test does not depend on how many frames the continue
  // takes.
  ASSERT_TRUE(w.run_until_scene("veskroom1"));
  w.frame();
  EXPECT_TRUE(w.flags()[kFlagBgmOff]);
  EXPECT_FALSE(bgm(w).Player_BGM.playing());
}

TEST(Music, TheVolumeChangesOnlyThisScenesMusic) {
  struct Case {
    const char* slider_op;
  };
  // Both operations must serve as the slider's handler with the same result.
  for (const Case& c : {Case{"click_slider"}, Case{"SetVolume"}}) {
    SCOPED_TRACE(c.slider_op);
    WindowsWorld w;
    ASSERT_TRUE(w.start("one", music_scene(0.6f, c.slider_op)));
    w.frame();
    // set_value fires onValueChanged, which is how 0.25 reaches the player.
    slider(w).set_value(0.25f);  // the player drags the slider
    EXPECT_FLOAT_EQ(bgm(w).Player_BGM.current_volume(), 0.25f);
    // Leaves the volume at 0.9, unlike either scene's own 0.6 or 0.4, so a value carried into
    // scene two would show.
    w.call("BgmManagerVesk", "SetVolume", 0.9f);
    EXPECT_FLOAT_EQ(bgm(w).Player_BGM.current_volume(), 0.9f);

    w.write_scene("two", music_scene(0.4f, c.slider_op));
    w.world->load_scene("two");
    w.frames(2);
    EXPECT_FLOAT_EQ(bgm(w).Player_BGM.current_volume(), 0.4f);
    EXPECT_FLOAT_EQ(slider(w).value, 0.4f);
    EXPECT_EQ(w.store->get("veskflag149"), 0);
  }
}

TEST(Music, TheSceneMusicStopsWithItsScene) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("one", music_scene(0.6f)));
  w.frame();
  // Drops the lines recorded so far, so the count below covers only the scene change.
  w.take_lines();
  w.write_scene("quiet", test::windows_managers());
  w.world->load_scene("quiet");
  w.frames(2);
  // Exactly one: none would mean the music outlived its scene, two that it was stopped twice.
  EXPECT_EQ(w.count_lines("music player=Music action=stop"), 1);
}

}  // namespace
}  // namespace vesk
