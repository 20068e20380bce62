// Small changes are drawn again where they are, over the frame the renderer keeps, and a fade
// over a still scene goes straight onto the window: in every case the window shows exactly
// what drawing the whole frame again shows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "engine/frame_record.h"
#include "engine/services/gfx.h"

namespace vesk {
namespace {

// What a frame shows: a backdrop, two discs, a turned bar, a label, and the parts that change.
struct Look {
  bool marker = true;          // a small picture that blinks
  std::string label = "Rest";  // a label that types
  float disc_x = 100;          // a disc that moves
  float dim = 0;               // a fade's overlay; 0 draws none
  bool scaled = false;         // a picture drawn at another size than its raster's
};

class PartRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vesk_part_redraw_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "disc.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='64' "
                                        "height='64'><circle cx='32' cy='32' r='28' "
                                        "fill='#3a7'/></svg>";
    Image small{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
    for (size_t i = 0; i < small.rgba.size(); ++i) small.rgba[i] = static_cast<uint8_t>(i * 37);
    ASSERT_TRUE(write_png((dir_ / "small.png").string(), small));
    // The dummy driver's window has no OpenGL: the renderer is the software one, which keeps
    // what the window shows after a present.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // 540 x 1170: the canvas at half size, letterboxed above and below.
    window_ = SDL_CreateWindow("part", 0, 0, 540, 1170, 0);
    ASSERT_TRUE(window_);
    gfx_ = make_window_gfx(window_, dir_.string());
    ASSERT_TRUE(gfx_);
    disc_ = gfx_->load_picture("disc.svg");
    small_ = gfx_->load_picture("small.png");
    // The window's first frame goes straight to it and is kept nowhere.
    gfx_->begin_frame();
    gfx_->end_frame();
  }
  void TearDown() override {
    gfx_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::filesystem::remove_all(dir_);
  }

  void draw(FrameRecord& r, const Look& look) {
    r.start(*gfx_);
    r.draw_rect({0, 0, 1080, 1920}, {0.2f, 0.3f, 0.4f, 1}, 0);
    r.draw_picture(disc_, {look.disc_x, 200, 333, 333}, 0, {1, 1, 1, 1}, 1);
    r.draw_picture(disc_, {500, 900, 250, 250}, 30, {1, 0.5f, 0.5f, 0.7f}, 0.6f);
    r.draw_rect({300, 1400, 400, 80}, {0.9f, 0.1f, 0.1f, 0.5f}, 12);
    if (look.scaled) r.draw_picture(small_, {620, 1500, 90, 90}, 0, {1, 1, 1, 1}, 1);
    std::vector<TextVertex> text;
    const int atlas = gfx_->layout_text(look.label, TextStyle{48, {1, 1, 0.8f, 1}}, 600, 100, text);
    r.draw_text(atlas, text, {540, 700}, 0);
    // The marker over a corner of the turned disc, as the network notice's sits over its window.
    if (look.marker) r.draw_picture(disc_, {700, 1000, 60, 60}, 0, {1, 1, 1, 1}, 1);
    r.end_tree();
    if (look.dim > 0) {
      const Vec2 s = gfx_->screen_size();
      r.draw_overlay(Picture{}, {0, 0, s.x, s.y}, {0, 0, 0, look.dim});
    }
    gfx_->begin_frame();
    r.replay(*gfx_);
    gfx_->end_frame();
  }
  Image window() {
    Image img;
    EXPECT_TRUE(gfx_read_window(*gfx_, img));
    return img;
  }
  // What the window shows once the whole frame of `look` is drawn again.
  Image whole(const Look& look) {
    FrameRecord fresh;
    draw(fresh, look);
    EXPECT_FALSE(fresh.redrew_part());
    EXPECT_FALSE(fresh.reused_scene());
    return window();
  }

  std::filesystem::path dir_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Gfx> gfx_;
  Picture disc_, small_;
};

TEST_F(PartRedraw, AFrameDrawnInPartLooksExactlyAsTheWholeFrameDrawnAgain) {
  struct Step {
    const char* what;
    Look look;
    bool in_part;  // drawn again only where it changed
  };
  const Look rest;
  auto with = [&](std::function<void(Look&)> change) {
    Look l = rest;
    change(l);
    return l;
  };
  const std::vector<Step> steps = {
      {"the whole first frame", rest, false},
      {"the marker goes", with([](Look& l) { l.marker = false; }), true},
      {"the marker comes back", rest, true},
      {"a label types a letter", with([](Look& l) { l.label = "Rest."; }), true},
      {"a disc moves over the label", with([](Look& l) { l.disc_x = 130.5f; }), true},
      {"under a dimmed screen the marker goes", with([](Look& l) {
         l.dim = 0.5f;
         l.marker = false;
       }),
       false},
      {"and comes back, the dim the same", with([](Look& l) { l.dim = 0.5f; }), true},
      // The software renderer scales a clipped copy from where the clip starts: such a frame is
      // drawn whole.
      {"a picture drawn scaled comes", with([](Look& l) { l.scaled = true; }), false},
      {"the marker goes beside it", with([](Look& l) {
         l.scaled = true;
         l.marker = false;
       }),
       true},
      {"nothing changed, drawn as asked", with([](Look& l) {
         l.scaled = true;
         l.marker = false;
       }),
       false},
  };
  FrameRecord shown;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    draw(shown, s.look);
    EXPECT_EQ(shown.redrew_part(), s.in_part);
    const Image got = window();
    const Image want = whole(s.look);
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    EXPECT_TRUE(got.rgba == want.rgba);
  }
}

// A fade over a still scene: the kept scene and the fill go onto the window in two passes, the
// window shows what the whole frame shows, and a read of the screen gets that frame too.
TEST_F(PartRedraw, AFadeGoesStraightOntoTheWindowInTwoPassesAndReadsBackWhole) {
  FrameRecord fading;
  const float dims[] = {0.1f, 0.25f, 0.4f, 0.55f, 0.9f};
  int straight = 0;
  for (float dim : dims) {
    SCOPED_TRACE(dim);
    Look look;
    look.dim = dim;
    const long before = gfx_full_passes(*gfx_);
    draw(fading, look);
    const long passes = gfx_full_passes(*gfx_) - before;
    if (fading.reused_scene()) {
      ++straight;
      EXPECT_EQ(passes, 2);
    }
    const Image got = window();
    Image read;
    ASSERT_TRUE(gfx_->read_screen(read));
    const Image want = whole(look);
    ASSERT_EQ(got.w, want.w);
    EXPECT_TRUE(got.rgba == want.rgba);
    // The frame texture holds alpha where the window has none: colours alone.
    ASSERT_EQ(read.rgba.size(), want.rgba.size());
    bool same = true;
    for (size_t i = 0; i < read.rgba.size() && same; i += 4)
      same = read.rgba[i] == want.rgba[i] && read.rgba[i + 1] == want.rgba[i + 1] &&
             read.rgba[i + 2] == want.rgba[i + 2];
    EXPECT_TRUE(same);
  }
  // Drawn in full, then kept, then put back from the third frame on.
  EXPECT_EQ(straight, 3);
}

}  // namespace
}  // namespace vesk
