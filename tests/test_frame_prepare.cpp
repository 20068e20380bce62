// A scene's first drawn frame tells the renderer every picture it is about to draw before it
// draws any, so they can be decoded side by side; later frames draw straight away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Writes down what reaches the renderer, in order.
class OrderGfx final : public NullGfx {
 public:
  void begin_frame() override { calls.push_back("begin"); }
  void draw_picture(Picture p, Rect dst, float, Color, float) override {
    calls.push_back("draw " + std::to_string(p.id) + " at " + std::to_string(int(dst.x)));
  }
  void prepare_picture(Picture p, Rect dst) override {
    calls.push_back("prepare " + std::to_string(p.id) + " at " + std::to_string(int(dst.x)));
  }
  std::vector<std::string> calls;
};

class FramePrepare : public ::testing::Test {
 protected:
  FramePrepare() : world(Services{.gfx = &gfx}) {
    for (int i = 0; i < 2; ++i) {
      Object& o = world.create_object("Picture" + std::to_string(i));
      o.set_position({static_cast<float>(i) * 200 - 440, 0, 0});  // left edges at 0 and 200
      o.set_size({200, 200});
      o.add<UiImage>().picture = Picture{5 + i};
    }
  }
  std::vector<std::string> frame() {
    gfx.calls.clear();
    world.frame(FrameInput{});
    return gfx.calls;
  }

  OrderGfx gfx;
  World world;
};

using Calls = std::vector<std::string>;

TEST_F(FramePrepare, TheFirstDrawnFrameNamesItsPicturesBeforeDrawingAny) {
  EXPECT_EQ(frame(),
            (Calls{"prepare 5 at 0", "prepare 6 at 200", "begin", "draw 5 at 0", "draw 6 at 200"}));
  EXPECT_EQ(frame(), (Calls{"begin", "draw 5 at 0", "draw 6 at 200"}));
}

TEST_F(FramePrepare, ASceneLoadPreparesTheNextDrawnFrameNotAnUndrawnOne) {
  frame();
  set_log_quiet(true);  // no scene library here: the load itself fails, and says so
  world.load_scene_now("next");
  set_log_quiet(false);
  for (int i = 0; i < 2; ++i) {
    Object& o = world.create_object("Again");
    o.set_size({200, 200});  // centred: the left edge at 440
    o.add<UiImage>().picture = Picture{9};
  }
  world.set_draw_all(false);
  EXPECT_EQ(frame(), Calls{});
  world.set_draw_all(true);
  Calls drawn = frame();
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], "prepare 9 at 440");
  EXPECT_EQ(drawn[2], "begin");
  EXPECT_EQ(frame().front(), "begin");
}

}  // namespace
}  // namespace vesk
