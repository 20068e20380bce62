// What an opaque rectangle over the whole canvas hides (the title's cover as the game starts,
// the black cover over an ad) is not drawn, and the screen looks exactly as if it were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_record.h"
#include "engine/services/null_gfx.h"
#include "engine/types.h"
#include "gfx_fixture.h"

namespace vesk {
namespace {

// Counts the draw pass's calls on a screen where the canvas sits at `offset` and `scale`.
class BoxGfx final : public NullGfx {
 public:
  float scale = 1;
  Vec2 offset{0, 0};
  int drawn = 0;
  void draw_picture(Picture, Rect, float, Color, float) override { ++drawn; }
  void draw_rect(Rect, Color, float) override { ++drawn; }
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override { ++drawn; }
  Vec2 canvas_to_screen(Vec2 p) const override {
    return {offset.x + p.x * scale, offset.y + p.y * scale};
  }
};

TEST(CoveredDraws, WhatAnOpaqueRectangleOverTheCanvasHidesIsNotDrawn) {
  struct Case {
    const char* what;
    float scale;
    Vec2 offset;
    Rect cover;
    Color color;
    float rotation;
    int drawn;  // of the three under the cover, the cover and the one over it
  };
  const Color opaque{0.05f, 0.07f, 0.1f, 1}, see_through{0.05f, 0.07f, 0.1f, 0.99f};
  const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  const std::vector<Case> cases = {
      {"the canvas, opaque", 1, {0, 0}, canvas, opaque, 0, 2},
      {"the canvas, letterboxed on whole pixels", 1, {0, 210}, canvas, opaque, 0, 2},
      {"turned a whole turn", 1, {0, 0}, canvas, opaque, 360, 2},
      {"drawn right to left",
       1,
       {0, 0},
       {kCanvasWidth, 0, -kCanvasWidth, kCanvasHeight},
       opaque,
       0,
       2},
      {"larger than the canvas", 1.0963f, {0, 0.55f}, {-10, -10, 1100, 1940}, opaque, 0, 2},
      {"see-through", 1, {0, 0}, canvas, see_through, 0, 5},
      {"turned", 1, {0, 0}, canvas, opaque, 90, 5},
      {"a pixel short of the edge",
       1,
       {0, 0},
       {1, 0, kCanvasWidth - 1, kCanvasHeight},
       opaque,
       0,
       5},
      // 1184 x 2106: the canvas's top edge falls inside a pixel, which the cover covers only in
      // part, so what is under it may show there.
      {"the canvas, its edge inside a pixel", 1.0963f, {0, 0.55f}, canvas, opaque, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxGfx gfx;
    gfx.scale = c.scale;
    gfx.offset = c.offset;
    FrameRecord record;
    record.start(gfx);
    record.draw_picture(Picture{1}, canvas, 0, {1, 1, 1, 1}, 1);
    record.draw_rect({100, 100, 200, 200}, opaque, 0);
    const std::vector<TextVertex> text(4);
    record.draw_text(0, text, {0, 0}, 0);
    record.draw_rect(c.cover, c.color, c.rotation);
    record.draw_picture(Picture{2}, {300, 300, 400, 400}, 0, {1, 1, 1, 1}, 1);
    record.end_tree();
    gfx.begin_frame();
    record.replay(gfx);
    gfx.end_frame();
    EXPECT_EQ(gfx.drawn, c.drawn);
  }
}

using CoveredDrawsPixels = test::GfxFixture;

// Through the record, with what the cover hides left out, against every call made straight to
// the software renderer, at a size whose canvas fills the screen and at one whose edge falls
// inside a pixel.
TEST_F(CoveredDrawsPixels, TheScreenLooksAsIfEverythingWereDrawn) {
  const Picture disc = load_disc();
  ASSERT_TRUE(disc);
  std::vector<TextVertex> text;
  const int atlas = gfx_->layout_text("Cover", TextStyle{48, {1, 1, 0.8f, 1}}, 600, 100, text);
  auto draw = [&](Gfx& to, const Rect& cover) {
    to.draw_picture(disc, {0, 0, kCanvasWidth, kCanvasHeight}, 0, {1, 1, 1, 1}, 1);
    to.draw_text(atlas, text, {540, 700}, 0);
    to.draw_rect(cover, {0.05f, 0.07f, 0.1f, 1}, 0);
    to.draw_picture(disc, {400.5f, 800.25f, 300, 300}, 0, {1, 1, 1, 0.8f}, 1);
  };
  auto straight = [&](const Rect& cover) {
    gfx_->begin_frame();
    draw(*gfx_, cover);
    gfx_->end_frame();
    return frame();
  };
  const Rect covers[] = {{0, 0, kCanvasWidth, kCanvasHeight}, {-20, -20, 1120, 1960}};
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1080, 1920}, Size{1184, 2106}}) {
    gfx_set_screen_size(*gfx_, size.w, size.h);
    straight(covers[0]);  // the pictures rasterized at this size
    for (const Rect& cover : covers) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " cover " +
                   std::to_string(cover.w));
      FrameRecord record;
      record.start(*gfx_);
      draw(record, cover);
      record.end_tree();
      gfx_->begin_frame();
      record.replay(*gfx_);
      gfx_->end_frame();
      const Image got = frame();
      const Image want = straight(cover);
      ASSERT_EQ(got.w, size.w);
      ASSERT_EQ(got.h, want.h);
      EXPECT_TRUE(got.rgba == want.rgba);
    }
  }
}

}  // namespace
}  // namespace vesk
