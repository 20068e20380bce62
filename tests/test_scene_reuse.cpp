// A frame whose draw pass is the one on screen and whose overlay pass changed (a fade over a
// still room) puts back the scene the renderer kept instead of drawing it again, and shows
// exactly what drawing it again would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_record.h"
#include "engine/services/null_gfx.h"
#include "gfx_fixture.h"

namespace vesk {
namespace {

// Counts what is drawn; keeps a scene when `keeps` says so.
class KeepingGfx final : public NullGfx {
 public:
  bool keeps = true;
  int tree_draws = 0, overlays = 0, kept = 0, reused = 0;
  void draw_picture(Picture, Rect, float, Color, float) override { ++tree_draws; }
  void draw_overlay(Picture, Rect, Color) override { ++overlays; }
  bool keep_scene() override {
    kept += keeps;
    return keeps;
  }
  bool reuse_scene() override {
    reused += keeps;
    return keeps;
  }
};

struct Look {
  float x = 0;        // the scene's one picture
  float alpha = 0.5;  // the overlay's; 0 draws none
};

void frame(FrameRecord& record, Gfx& gfx, Look look) {
  record.start(gfx);
  record.draw_picture(Picture{1}, {look.x, 0, 100, 100}, 0, {1, 1, 1, 1}, 1);
  record.end_tree();
  if (look.alpha > 0) record.draw_overlay(Picture{}, {0, 0, 100, 100}, {0, 0, 0, look.alpha});
  gfx.begin_frame();
  record.replay(gfx);
  gfx.end_frame();
}

TEST(SceneReuse, OnlyAStillSceneUnderAChangingOverlayIsPutBack) {
  struct Case {
    const char* what;
    bool keeps;
    std::function<Look(int)> look;  // frame i's
    int tree_draws, reused;         // over the frames
  };
  constexpr int kFrames = 6;
  const std::vector<Case> cases = {
      // Drawn in the first frame, drawn and kept in the second, put back after.
      {"a fade over a still scene", true,
       [](int i) {
         return Look{0, 0.1f * (i + 1)};
       },
       2, 4},
      {"a renderer that keeps nothing", false,
       [](int i) {
         return Look{0, 0.1f * (i + 1)};
       },
       kFrames, 0},
      {"a scene moving under the fade", true,
       [](int i) {
         return Look{static_cast<float>(i), 0.1f * (i + 1)};
       },
       kFrames, 0},
      // A frame asked for with nothing changed is drawn in full, as asked.
      {"the same overlay again", true,
       [](int) {
         return Look{0, 0.5f};
       },
       kFrames, 0},
      {"no overlay", true,
       [](int) {
         return Look{0, 0};
       },
       kFrames, 0},
      // The scene stops; from its second still frame on it is put back.
      {"a scene that comes to rest", true,
       [](int i) {
         return Look{static_cast<float>(std::min(i, 2)), 0.1f * (i + 1)};
       },
       4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeepingGfx gfx;
    gfx.keeps = c.keeps;
    FrameRecord record;
    for (int i = 0; i < kFrames; ++i) frame(record, gfx, c.look(i));
    EXPECT_EQ(gfx.tree_draws, c.tree_draws);
    EXPECT_EQ(gfx.reused, c.reused);
    // The overlay pass is drawn in every frame that has one.
    EXPECT_EQ(gfx.overlays, c.look(0).alpha > 0 ? kFrames : 0);
  }
}

TEST(SceneReuse, NothingKeptIsPutBackOnceTheScreenNoLongerShowsIt) {
  struct Case {
    const char* what;
    std::function<void(FrameRecord&, Gfx&)> between;
  };
  const std::vector<Case> cases = {
      {"an exposed window", [](FrameRecord& r, Gfx&) { r.forget_shown(); }},
      {"a picture's new pixels",
       [](FrameRecord& r, Gfx& g) {
         r.start(g);
         r.set_pixels(Picture{1}, Image{1, 1, {255, 255, 255, 255}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeepingGfx gfx;
    FrameRecord record;
    frame(record, gfx, {0, 0.1f});
    frame(record, gfx, {0, 0.2f});
    ASSERT_EQ(gfx.kept, 1);
    c.between(record, gfx);
    const int drawn = gfx.tree_draws;
    frame(record, gfx, {0, 0.3f});
    EXPECT_EQ(gfx.tree_draws, drawn + 1);
    EXPECT_EQ(gfx.reused, 0);
  }
}

using SceneReusePixels = test::GfxFixture;

// Pictures, a turned rectangle and text under the fade's fill, in the software renderer: each
// frame put back from the kept scene is, byte for byte, what a fresh record draws in full.
TEST_F(SceneReusePixels, APutBackSceneLooksExactlyAsOneDrawnAgain) {
  const Picture disc = load_disc();
  ASSERT_TRUE(disc);
  std::vector<TextVertex> text;
  const int atlas = gfx_->layout_text("Still room", TextStyle{48, {1, 1, 0.8f, 1}}, 600, 100, text);
  auto draw = [&](FrameRecord& r, float alpha) {
    r.start(*gfx_);
    r.draw_rect({0, 0, 1080, 1920}, {0.2f, 0.3f, 0.4f, 1}, 0);
    r.draw_picture(disc, {100.5f, 200.25f, 333, 333}, 0, {1, 1, 1, 1}, 1);
    r.draw_picture(disc, {500, 900, 250, 250}, 30, {1, 0.5f, 0.5f, 0.7f}, 0.6f);
    r.draw_rect({300, 1400, 400, 80}, {0.9f, 0.1f, 0.1f, 0.5f}, 12);
    r.draw_text(atlas, text, {540, 700}, 0);
    r.end_tree();
    const Vec2 s = gfx_->screen_size();
    r.draw_overlay(Picture{}, {0, 0, s.x, s.y}, {0, 0, 0, alpha});
    gfx_->begin_frame();
    r.replay(*gfx_);
    gfx_->end_frame();
  };
  FrameRecord fading;
  const float alphas[] = {0.1f, 0.25f, 0.4f, 0.55f, 0.9f, 0.3f};
  int put_back = 0;
  for (float alpha : alphas) {
    SCOPED_TRACE(alpha);
    draw(fading, alpha);
    put_back += fading.reused_scene();
    const Image got = frame();
    FrameRecord fresh;
    draw(fresh, alpha);
    ASSERT_FALSE(fresh.reused_scene());
    const Image want = frame();
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    EXPECT_TRUE(got.rgba == want.rgba);
  }
  EXPECT_EQ(put_back, 4);
}

}  // namespace
}  // namespace vesk
