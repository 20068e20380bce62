// The demo scene drawn offscreen must match the stored picture. After a deliberate change of
// the demo scene or of drawing, regenerate it with
//   VESK_UPDATE_SCREENSHOTS=1 build/tests/vesk_tests --gtest_filter='Screenshot*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/offscreen/audio_null.h"
#include "backends/sdl/gfx_sdl.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "image_compare.h"

using namespace vesk;

TEST(Screenshot, DemoSceneMatchesTheStoredPicture) {
  const std::string src = VESK_SOURCE_DIR;
  const std::string content = src + "/content";
  const std::string expected_path = src + "/tests/data/demo_expected.png";
  auto gfx = make_surface_gfx(1080, 2340, content);
  auto audio = make_silent_audio(content);
  SceneLibrary scenes(content, gfx.get(), audio.get());
  World world{Services{.gfx = gfx.get(), .audio = audio.get(), .scenes = &scenes}};
  ASSERT_TRUE(world.load_scene_now("demo"));
  FrameInput in;
  world.frame(in);
  // A tap on the button changes the caption: the picture shows input took effect.
  Object* button = world.find_active("PressButton");
  ASSERT_NE(button, nullptr);
  Rect r = button->canvas_rect();
  world.tap({r.x + r.w / 2, r.y + r.h / 2});
  world.frame(in);

  Image actual;
  ASSERT_TRUE(gfx->read_screen(actual));
  if (std::getenv("VESK_UPDATE_SCREENSHOTS")) {
    ASSERT_TRUE(write_png(expected_path, actual));
    GTEST_SKIP() << "stored picture rewritten: " << expected_path;
  }
  Image expected;
  ASSERT_TRUE(read_png(expected_path, expected)) << "no stored picture at " << expected_path;
  const std::string out = std::filesystem::current_path().string() + "/build/screenshots";
  ImageCompareResult res = compare_images(expected, actual, {}, out, "demo");
  EXPECT_TRUE(res.ok) << res.describe();
}
