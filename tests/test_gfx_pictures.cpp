// Decoded pictures in the drawing backend: a picture keeps only its visible part and still
// lands where the whole one would, mirrored, filled or turned; the cache never drops what the
// frame on screen draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/gfx.h"
#include "engine/world.h"
#include "gfx_fixture.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

using Rgba = std::array<int, 4>;
constexpr Rgba kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255};

class GfxPictures : public test::GfxFixture {
 protected:
  void write(const std::string& name, const std::string& text) const { write_text(name, text); }
  Rgba at(const Image& img, int x, int y) const {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// 400 x 400 and transparent but for a red square at x 280..360, y 40..120: an overlay for
// one corner of a view.
const char* kCorner =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\" "
    "viewBox=\"0 0 400 400\"><rect x=\"280\" y=\"40\" width=\"80\" height=\"80\" "
    "fill=\"#ff0000\"/></svg>";

TEST_F(GfxPictures, AMostlyTransparentPictureLandsWhereTheWholeOneWould) {
  struct Case {
    const char* what;
    Rect dst;
    float rotation, fill;
    std::vector<std::array<int, 2>> red, blue;
  };
  const Case cases[] = {
      {"as drawn", {100, 100, 400, 400}, 0, 1, {{420, 180}, {385, 145}}, {{370, 180}, {140, 400}}},
      {"twice the size", {100, 100, 800, 800}, 0, 1, {{740, 260}}, {{540, 260}, {740, 400}}},
      {"mirrored across", {500, 100, -400, 400}, 0, 1, {{180, 180}}, {{420, 180}}},
      {"mirrored down", {100, 500, 400, -400}, 0, 1, {{420, 420}}, {{420, 180}}},
      {"filled to half", {100, 100, 400, 400}, 0, 0.5f, {}, {{420, 180}, {385, 145}}},
      {"filled into the square", {100, 100, 400, 400}, 0, 0.8f, {{400, 180}}, {{440, 180}}},
      {"turned a quarter", {100, 100, 400, 400}, 90, 1, {{420, 420}}, {{420, 180}}},
  };
  write("corner.svg", kCorner);
  Picture corner = gfx_->load_picture("corner.svg");
  ASSERT_TRUE(corner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfx_->begin_frame();
    gfx_->draw_rect({0, 0, kCanvasWidth, kCanvasHeight}, {0, 0, 1, 1}, 0);
    gfx_->draw_picture(corner, c.dst, c.rotation, {1, 1, 1, 1}, c.fill);
    gfx_->end_frame();
    Image img = frame();
    for (auto [x, y] : c.red) EXPECT_EQ(at(img, x, y), kRed) << x << "," << y;
    for (auto [x, y] : c.blue) EXPECT_EQ(at(img, x, y), kBlue) << x << "," << y;
  }
  // Only the square and its edge are kept, not the 400 x 400 (or 800 x 800) raster.
  EXPECT_LT(gfx_cached_bytes(*gfx_), size_t{200} * 200 * 4);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GfxPictures, APictureWithNothingVisibleDrawsNothing) {
  write("empty.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\" "
        "viewBox=\"0 0 400 400\"><rect width=\"400\" height=\"400\" fill=\"#fff\" "
        "fill-opacity=\"0\"/></svg>");
  Picture empty = gfx_->load_picture("empty.svg");
  gfx_->begin_frame();
  gfx_->draw_rect({0, 0, kCanvasWidth, kCanvasHeight}, {0, 0, 1, 1}, 0);
  gfx_->draw_picture(empty, {100, 100, 400, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->draw_overlay(empty, {0, 0, 1080, 1920}, {1, 1, 1, 1});
  gfx_->end_frame();
  Image img = frame();
  EXPECT_EQ(at(img, 300, 300), kBlue);
  EXPECT_EQ(at(img, 700, 900), kBlue);
  EXPECT_TRUE(errors_.empty());
}

// Three pictures that together need more than the limit: while the screen shows all three
// they all stay decoded, and once it shows another they make room for it.
TEST_F(GfxPictures, TheCacheKeepsWhatTheFrameOnScreenDraws) {
  constexpr int kSide = 200;
  constexpr size_t kOne = size_t{kSide} * kSide * 4;
  gfx_set_cache_limit(*gfx_, kOne + kOne / 2);
  std::vector<Picture> pics;
  for (int i = 0; i < 4; ++i) {
    Image img{kSide, kSide, {}};
    for (int p = 0; p < kSide * kSide; ++p)
      img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(60 * i), 200, 40, 255});
    std::string name = "tile" + std::to_string(i) + ".png";
    ASSERT_TRUE(write_png((dir_ / name).string(), img));
    pics.push_back(gfx_->load_picture(name));
  }
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    gfx_->begin_frame();
    for (int i = 0; i < 3; ++i)
      gfx_->draw_picture(pics[i], {static_cast<float>(i) * 300, 0, kSide, kSide}, 0, {1, 1, 1, 1},
                         1);
    gfx_->end_frame();
    EXPECT_EQ(gfx_cached_bytes(*gfx_), 3 * kOne);
    Image img = frame();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(at(img, i * 300 + 100, 100), (Rgba{60 * i, 200, 40, 255}));
  }
  gfx_->begin_frame();
  gfx_->draw_picture(pics[3], {0, 0, kSide, kSide}, 0, {1, 1, 1, 1}, 1);
  gfx_->end_frame();
  EXPECT_EQ(gfx_cached_bytes(*gfx_), kOne);
  EXPECT_EQ(at(frame(), 100, 100), (Rgba{180, 200, 40, 255}));
}

// A window's first scene has its pictures rasterized while the renderer is being made: the
// frame it then draws is the one drawn without, and a picture that cannot be read is said once.
// That first frame goes straight to the window, so it cannot be read back; the next drawn
// frame can, and shows what the window did.
TEST_F(GfxPictures, AWindowsFirstPicturesRasterizedAheadDrawTheSameFrame) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  fs::create_directories(dir_ / "scenes");
  write("corner.svg", kCorner);
  write("scenes/first.scene",
        "object Back\n  size 1080 1920\n  component UiImage\n    color = \"#0000ff\"\n"
        "object Corner\n  pos 100 -300\n  size 400 400\n  component UiImage\n"
        "    picture = \"corner.svg\"\n");
  write("scenes/missing.scene",
        "object Gone\n  size 400 400\n  component UiImage\n    picture = \"gone.svg\"\n");
  {
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow("first", 0, 0, 360, 640, 0), SDL_DestroyWindow);
    ASSERT_TRUE(window);
    auto first_frame = [&](std::string_view scene, bool ahead) {
      std::unique_ptr<Gfx> gfx = make_window_gfx(
          window.get(), dir_.string(),
          ahead ? start_first_pictures(window.get(), dir_.string(), scene) : nullptr);
      EXPECT_TRUE(gfx);
      Image img;
      if (!gfx) return img;
      SceneLibrary scenes(dir_.string(), gfx.get(), nullptr);
      World world(Services{.gfx = gfx.get(), .scenes = &scenes});
      set_log_quiet(true);
      scenes.load(scene, world);
      world.frame(FrameInput{});
      EXPECT_FALSE(gfx->read_screen(img));
      const SDL_Surface* shown = SDL_GetWindowSurface(window.get());
      EXPECT_TRUE(shown && shown->format->format == SDL_PIXELFORMAT_RGB888);
      std::vector<uint8_t> straight;
      if (shown)
        straight.assign(static_cast<const uint8_t*>(shown->pixels),
                        static_cast<const uint8_t*>(shown->pixels) + shown->pitch * shown->h);
      world.request_draw();
      world.frame(FrameInput{});
      set_log_quiet(false);
      EXPECT_TRUE(gfx->read_screen(img));
      // The window's pixels as BGRX, the frame's as RGBA, the same colours.
      bool same = shown && img.w == shown->w && img.h == shown->h;
      for (int y = 0; same && y < img.h; ++y)
        for (int x = 0; same && x < img.w; ++x) {
          const uint8_t* w = straight.data() + y * shown->pitch + x * 4;
          const uint8_t* f = img.rgba.data() + (static_cast<size_t>(y) * img.w + x) * 4;
          same = w[2] == f[0] && w[1] == f[1] && w[0] == f[2];
        }
      EXPECT_TRUE(same);
      return img;
    };
    const Image ahead = first_frame("first", true), plain = first_frame("first", false);
    EXPECT_EQ(ahead.w, 360);
    EXPECT_EQ(at(ahead, 253, 180), kRed);  // the square, a third of its canvas size
    EXPECT_EQ(at(ahead, 180, 100), kBlue);
    EXPECT_TRUE(ahead.rgba == plain.rgba);
    EXPECT_TRUE(errors_.empty());

    first_frame("missing", true);
    EXPECT_EQ(std::count_if(errors_.begin(), errors_.end(),
                            [](const std::string& e) {
                              return e.find("cannot read picture") != std::string::npos;
                            }),
              1);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vesk
