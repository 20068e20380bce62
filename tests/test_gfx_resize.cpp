// What a resize leaves behind in the drawing backend: pictures are rasterized at their drawn
// size, so a new scale lets go of everything drawn at the old one that the screen no longer
// draws; a window's frames go into a texture that only grows, so its many sizes make few
// textures, and each frame still reads back at the window's own size.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/picture_cache.h"
#include "backends/sdl/sdl_own.h"
#include "engine/services/gfx.h"
#include "gfx_fixture.h"

namespace vesk {
namespace {

// Opaque all over, so its raster keeps every pixel and its bytes are known from its size.
std::string solid_svg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
         "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"" + fill + "\"/></svg>";
}

size_t raster_bytes(float w, float h, float scale) {
  return static_cast<size_t>(std::lround(w * scale)) * static_cast<size_t>(std::lround(h * scale)) *
         4;
}

struct WindowRelease {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowRelease>;

class GfxResize : public test::GfxFixture {};

// Two pictures stay on screen through every size; each size also shows one of its own, as a
// player walking on while resizing would see views they leave. The cache holds what the
// current size draws, at that size, and nothing of the sizes before (its limit alone would let
// it keep 48 MB of them).
TEST_F(GfxResize, TheCacheHoldsOnlyWhatTheCurrentSizeDraws) {
  constexpr float kSide = 200;
  write_text("a.svg", solid_svg(200, 200, "#ff0000"));
  write_text("b.svg", solid_svg(200, 200, "#00ff00"));
  const Picture a = gfx_->load_picture("a.svg"), b = gfx_->load_picture("b.svg");
  ASSERT_TRUE(a && b);
  const int widths[] = {1080, 720, 900, 360, 1000, 540, 810, 1080, 640, 480};
  for (int i = 0; i < static_cast<int>(std::size(widths)); ++i) {
    const int w = widths[i], h = w * 16 / 9;
    SCOPED_TRACE(w);
    const std::string own = "own" + std::to_string(i) + ".svg";
    write_text(own, solid_svg(200, 200, "#0000ff"));
    const Picture p = gfx_->load_picture(own);
    gfx_set_screen_size(*gfx_, w, h);
    // The first frame at a size draws the pictures that stay scaled from their old rasters;
    // the second, once the size has held, rasterizes them at it.
    for (int frame = 0; frame < 2; ++frame) {
      gfx_->begin_frame();
      gfx_->draw_picture(a, {0, 0, kSide, kSide}, 0, {1, 1, 1, 1}, 1);
      gfx_->draw_picture(b, {300, 0, kSide, kSide}, 0, {1, 1, 1, 1}, 1);
      if (frame == 0) gfx_->draw_picture(p, {600, 0, kSide, kSide}, 0, {1, 1, 1, 1}, 1);
      gfx_->end_frame();
    }
    const float scale =
        std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    EXPECT_EQ(gfx_cached_bytes(*gfx_), 3 * raster_bytes(kSide, kSide, scale));
  }
  EXPECT_TRUE(errors_.empty());
}

// The cache itself: textures let go at one scale are kept for the next picture of the same
// size, which a new scale never draws, so they go with it.
TEST(PictureCacheResize, ANewScaleKeepsNoSpareTexturesOfTheOld) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vesk_spares_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Of other sizes: a texture let go is taken again at once by a picture of its own size.
  std::ofstream(dir / "a.svg") << solid_svg(600, 500, "#808080");
  std::ofstream(dir / "b.svg") << solid_svg(500, 600, "#808080");
  SurfacePtr host(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(host.get()));
  ASSERT_TRUE(renderer);
  {
    PictureCache cache(renderer.get(), dir.string());
    const size_t one = size_t{600} * 500 * 4, small = size_t{500} * 300 * 4;
    cache.set_limit(4 * one);  // spares count within the limit: room for one beside them
    const int a = cache.load("a.svg"), b = cache.load("b.svg");
    cache.begin_frame();
    ASSERT_TRUE(cache.texture_for(a, 600, 500));
    // b drawn at a new size for two frames is rasterized again at it, and lets its old one go.
    cache.begin_frame();
    ASSERT_TRUE(cache.texture_for(b, 500, 600));
    for (int f = 0; f < 2; ++f) {
      cache.begin_frame();
      ASSERT_TRUE(cache.texture_for(b, 250, 300));
    }
    EXPECT_EQ(cache.cached_bytes(), one + small / 2);
    EXPECT_EQ(cache.spare_bytes(), one);  // b's at 500x600, kept for a picture of that size
    cache.begin_frame();
    cache.release_other_sizes();
    EXPECT_EQ(cache.spare_bytes(), 0u);
    EXPECT_EQ(cache.cached_bytes(), small / 2);  // b, drawn by the last frame
    cache.begin_frame();
    cache.begin_frame();
    cache.release_other_sizes();
    EXPECT_EQ(cache.cached_bytes(), 0u);
  }
  std::filesystem::remove_all(dir);
}

// A real window (SDL's dummy video driver, whose display is 1024 x 768) resized through many
// sizes, larger and smaller, within its display and past it one edge at a time.
TEST(WindowResize, FramesGoIntoFewTexturesAndReadBackAtTheWindowsSize) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    WindowPtr window(SDL_CreateWindow("resize", 0, 0, 300, 650, SDL_WINDOW_RESIZABLE));
    ASSERT_TRUE(window);
    std::unique_ptr<Gfx> gfx = make_window_gfx(window.get(), ".");
    ASSERT_TRUE(gfx);
    struct Case {
      const char* what;
      std::vector<std::array<int, 2>> sizes;
      int most_textures;  // made so far
    };
    std::vector<std::array<int, 2>> within, dragged;
    for (int w : {300, 200, 340, 120, 330, 250, 180, 345, 100, 300})
      within.push_back({w, w * 13 / 6});
    for (int h = 780; h <= 1000; h += 5) dragged.push_back({345, h});
    const Case cases[] = {
        {"within the display", within, 2},
        {"an edge dragged past the display", dragged, 3},
        {"back within it", within, 3},
    };
    // The window's first frame goes straight to the window, into no texture, and reads back
    // nothing.
    gfx->begin_frame();
    gfx->end_frame();
    Image none;
    EXPECT_FALSE(gfx->read_screen(none));
    EXPECT_EQ(gfx_frame_textures_made(*gfx), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      for (auto [w, h] : c.sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(window.get(), w, h);
        const Vec2 px = gfx->screen_size();
        gfx->begin_frame();
        gfx->draw_rect({0, 0, kCanvasWidth, kCanvasHeight}, {0, 0, 1, 1}, 0);
        gfx->end_frame();
        Image img;
        ASSERT_TRUE(gfx->read_screen(img));
        ASSERT_EQ(img.w, static_cast<int>(px.x));
        ASSERT_EQ(img.h, static_cast<int>(px.y));
        auto at = [&](int x, int y) {
          const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
          return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // Taller than the canvas: bars above and below, the canvas across the whole width.
        EXPECT_EQ(at(img.w / 2, 0), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(at(img.w / 2, img.h - 1), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(at(0, img.h / 2), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(at(img.w - 1, img.h / 2), (std::array<int, 3>{0, 0, 255}));
      }
      EXPECT_LE(gfx_frame_textures_made(*gfx), c.most_textures);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vesk
