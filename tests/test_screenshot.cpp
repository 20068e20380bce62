// The demo scene drawn offscreen must match the stored picture. After a deliberate change of
// the demo scene or of drawing, regenerate it with
//   VESK_UPDATE_SCREENSHOTS=1 build/tests/vesk_tests --gtest_filter='Screenshot*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/offscreen/audio_null.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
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

namespace {

// The demo scene after a tap on its button, drawn offscreen at w x h.
Image demo_frame(int w, int h) {
  const std::string content = std::string(VESK_SOURCE_DIR) + "/content";
  auto gfx = make_surface_gfx(w, h, content);
  auto audio = make_silent_audio(content);
  SceneLibrary scenes(content, gfx.get(), audio.get());
  World world{Services{.gfx = gfx.get(), .audio = audio.get(), .scenes = &scenes}};
  Image out;
  if (!world.load_scene_now("demo")) return out;
  FrameInput in;
  world.frame(in);
  if (Object* button = world.find_active("PressButton")) {
    Rect r = button->canvas_rect();
    world.tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  world.frame(in);
  gfx->read_screen(out);
  return out;
}

// The slow way to another screen size: the canvas as drawn where it is pixel for pixel (1080
// wide), stretched whole to the canvas's rectangle on a w x h screen, bilinear.
Image stretched_canvas(const Image& at1080, int w, int h) {
  constexpr float kW = 1080, kH = 1920;
  const float from_y = (static_cast<float>(at1080.h) - kH) / 2;
  const float s = std::min(static_cast<float>(w) / kW, static_cast<float>(h) / kH);
  const float ox = (static_cast<float>(w) - kW * s) / 2, oy = (static_cast<float>(h) - kH * s) / 2;
  Image out;
  out.w = w;
  out.h = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      d[3] = 255;
      const float cx = (static_cast<float>(x) + 0.5f - ox) / s - 0.5f;
      const float cy = (static_cast<float>(y) + 0.5f - oy) / s - 0.5f;
      if (cx < -0.5f || cy < -0.5f || cx > kW - 0.5f || cy > kH - 0.5f) continue;
      const int x0 = std::clamp(static_cast<int>(std::floor(cx)), 0, at1080.w - 1);
      const int y0 = std::clamp(static_cast<int>(std::floor(cy)), 0, static_cast<int>(kH) - 1);
      const int x1 = std::min(x0 + 1, at1080.w - 1),
                y1 = std::min(y0 + 1, static_cast<int>(kH) - 1);
      const float fx = std::clamp(cx - static_cast<float>(x0), 0.0f, 1.0f);
      const float fy = std::clamp(cy - static_cast<float>(y0), 0.0f, 1.0f);
      auto at = [&](int px, int py, int c) {
        const size_t row = static_cast<size_t>(py + static_cast<int>(from_y));
        return static_cast<float>(at1080.rgba[(row * at1080.w + px) * 4 + c]);
      };
      for (int c = 0; c < 3; ++c) {
        const float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
        const float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
        d[c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  return out;
}

}  // namespace

// At screen sizes where the canvas is scaled, pictures are rasterized and text laid out at
// the drawn size rather than stretched: the frame must still look like the 1080-wide one
// stretched, apart from the edges the two rasterizations round differently.
TEST(Screenshot, DemoSceneAtOtherSizesLooksLikeTheStretchedCanvas) {
  const Image at1080 = demo_frame(1080, 2340);
  ASSERT_EQ(at1080.w, 1080);
  const std::string out = std::filesystem::current_path().string() + "/build/screenshots";
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1184, 2106}, Size{1440, 3120}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const Image actual = demo_frame(s.w, s.h);
    const Image slow = stretched_canvas(at1080, s.w, s.h);
    ImageCompareResult res = compare_images(slow, actual, {.tolerance = 24, .max_fraction = 0.008},
                                            out, "demo_" + std::to_string(s.w));
    EXPECT_TRUE(res.ok) << res.describe();
  }
}
