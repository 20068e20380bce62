// The draw pass skips subtrees far off the canvas (a room's strip of views holds 210 of them),
// and what it skips could never have shown: a change anywhere under a skipped subtree that
// brings something near the canvas is drawn in the frame it happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/services/null_gfx.h"
#include "engine/types.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/room/view_positions.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

constexpr const char* kContent = VESK_SOURCE_DIR "/content";

// Each draw of the draw pass, as a picture's or fill's rectangle or a text's origin.
class DrawList final : public NullGfx {
 public:
  struct Draw {
    int kind;  // 0 picture, 1 fill, 2 text
    Rect r;
    size_t verts = 0;
    friend bool operator==(const Draw& a, const Draw& b) {
      return a.kind == b.kind && a.r.x == b.r.x && a.r.y == b.r.y && a.r.w == b.r.w &&
             a.r.h == b.r.h && a.verts == b.verts;
    }
  };
  std::vector<Draw> list;
  void draw_picture(Picture, Rect r, float, Color, float) override { list.push_back({0, r}); }
  void draw_rect(Rect r, Color, float) override { list.push_back({1, r}); }
  void draw_text(int, std::span<const TextVertex> v, Vec2 origin, float) override {
    list.push_back({2, {origin.x, origin.y, 0, 0}, v.size()});
  }
};

// Three views of a strip 5000 units apart, the second with a turned arm and a hand on it, and
// an empty holder far off: only the first view is on the canvas.
struct StripWorld {
  DrawList gfx;
  World world{Services{.gfx = &gfx}};
  Object& strip = world.create_object("Strip");
  Object& view1 = world.create_object("View1", &strip);
  Object& view2 = world.create_object("View2", &strip);
  Object& arm = world.create_object("Arm", &view2);
  Object& hand = world.create_object("Hand", &arm);
  Object& holder = world.create_object("Holder", &strip);

  StripWorld() {
    world.set_draw_all(true);
    view2.set_position({5000, 0, 0});
    hand.set_position({5000, 0, 0});
    holder.set_position({-5000, 0, 0});
    view1.add<UiImage>().color = {1, 0, 0, 1};  // a fill
    hand.add<UiImage>().picture = Picture{0};
  }
  // Whether this frame drew the hand's picture on the canvas.
  bool hand_shown() {
    gfx.list.clear();
    world.frame({});
    for (const DrawList::Draw& d : gfx.list)
      if (d.kind == 0 && d.r.intersects({0, 0, kCanvasWidth, kCanvasHeight})) return true;
    return false;
  }
};

TEST(DrawCulling, FarSubtreesAreSkippedAndAChangeUnderThemIsDrawnInItsFrame) {
  struct Case {
    const char* what;
    std::function<void(StripWorld&)> change;
  };
  const Case cases[] = {
      {"the strip moves",
       [](StripWorld& s) {
         s.strip.set_position({-10000, 0, 0});
       }},
      {"a hand deep under a far view moves",
       [](StripWorld& s) {
         s.hand.set_position({-5000, 0, 0});
       }},
      {"a hand grows",
       [](StripWorld& s) {
         s.hand.set_size({30000, 100});
       }},
      {"an arm under a far view turns", [](StripWorld& s) { s.arm.set_rotation(180); }},
      // Where the hand stands under the arm is far; under the holder it is the canvas.
      {"a far holder takes the hand", [](StripWorld& s) { s.hand.set_parent(&s.holder); }},
  };
  for (const Case& c : cases) {
    StripWorld s;
    EXPECT_FALSE(s.hand_shown()) << c.what;
    EXPECT_EQ(s.gfx.list.size(), 1u) << c.what << ": the far view was visited";
    c.change(s);
    EXPECT_TRUE(s.hand_shown()) << c.what;
  }
}

// The draws on and near the canvas: those a renderer shows or rasterizes ahead.
std::vector<DrawList::Draw> near_canvas(const std::vector<DrawList::Draw>& all) {
  const Rect reach{-kCanvasWidth * 1.5f, -kCanvasHeight * 0.25f, kCanvasWidth * 4,
                   kCanvasHeight * 1.5f};
  std::vector<DrawList::Draw> out;
  for (const DrawList::Draw& d : all)
    if (d.kind == 2 ? reach.contains({d.r.x, d.r.y}) : d.r.intersects(reach)) out.push_back(d);
  return out;
}

// The shipped scenes, and the room at every view and close-up: a frame drawn with culling and
// the next drawn without it draw the same near the canvas.
TEST(DrawCulling, EveryShippedScreenDrawsTheSameNearTheCanvas) {
  test::LogRecorder errors(LogLevel::Error);
  SceneLibrary library(kContent, nullptr, nullptr);
  DrawList gfx;
  long skipped = 0;
  auto compare = [&](World& w, const std::string& where) {
    w.set_culling(true);
    gfx.list.clear();
    w.frame({});
    const std::vector<DrawList::Draw> culled = gfx.list;
    w.set_culling(false);
    gfx.list.clear();
    w.frame({});
    skipped += static_cast<long>(gfx.list.size() - culled.size());
    EXPECT_EQ(near_canvas(culled), near_canvas(gfx.list)) << where;
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::string(kContent) + "/scenes")) {
    if (entry.path().extension() != ".scene") continue;
    const std::string name = entry.path().stem().string();
    World w(Services{.gfx = &gfx, .scenes = &library});
    w.set_draw_all(true);
    ASSERT_TRUE(w.load_scene_now(name)) << name;
    for (int k = 0; k < 3; ++k) w.frame({});
    compare(w, name);
    if (name != "veskroom1") continue;
    Object* rooms = w.find_all("PanelRooms").at(0);
    Object* items = w.find_all("PanelItems").at(0);
    for (int n = 1; n <= kViewCount; ++n) {
      rooms->set_position(view_position(n));
      compare(w, "view " + std::to_string(n));
    }
    for (int k = 0; k < kCloseupCount; ++k) {
      items->set_position(closeup_position(k));
      compare(w, "close-up " + std::to_string(k));
    }
  }
  EXPECT_GT(skipped, 100000) << "the strips' far views were not skipped";
}

}  // namespace
}  // namespace vesk
