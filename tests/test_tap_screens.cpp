// Taps meant for one screen never act on the next: a press that began before a scene load is
// no tap, and while a component says the screen is hidden (a fade to black) taps reach
// nothing; the first frame after the cover lifts takes them again.
#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

class ScreenTapCounter : public Component {
 public:
  VESK_COMPONENT(ScreenTapCounter)
  int taps = 0;
  void Hit() { ++taps; }
};
VESK_TYPE(ScreenTapCounter, VESK_OP(Hit))

// Hides the screen in the frames its `on` is set, as the fader does from its overlay pass.
class ScreenCover : public Component {
 public:
  VESK_COMPONENT(ScreenCover)
  bool on = false;
  void on_overlay() override {
    if (on) world().cover_taps();
  }
};
VESK_TYPE(ScreenCover)

// One button over the canvas centre; both screens put theirs in the same place.
std::string screen(const char* name) {
  return std::string("object ") + name + "\n  component ScreenTapCounter\n  object " + name +
         "Button\n    size 300 200\n    component UiButton\n      onClick = @" + name +
         ":ScreenTapCounter.Hit\n";
}

struct TapScreens : ::testing::Test {
  World world{Services{}};
  SceneLibrary lib{"", nullptr, nullptr};
  ScreenCover* cover = nullptr;
  const Vec2 centre{540, 960};

  void SetUp() override {
    ASSERT_TRUE(lib.load_text(screen("First"), "first.scene", world));
    Object& keep = world.create_object("Cover");
    keep.keep_across_loads();
    cover = &keep.add<ScreenCover>();
    world.frame(FrameInput{});
  }
  int taps(const char* name) {
    Object* o = world.find_active(name);
    return o ? o->get<ScreenTapCounter>()->taps : -1;
  }
  void pointer(PointerEvent::Kind kind) {
    FrameInput in;
    in.pointer.push_back({kind, centre});
    world.frame(in);
  }
  // The next screen replaces the first between two frames, as a scene load does.
  void next_screen() {
    world.load_scene_now("second");  // no library: the first screen goes, nothing comes
    ASSERT_TRUE(lib.load_text(screen("Second"), "second.scene", world));
    world.frame(FrameInput{});
  }
};

TEST_F(TapScreens, APressOnOneScreenNeverTapsTheNext) {
  pointer(PointerEvent::Kind::Down);
  next_screen();
  pointer(PointerEvent::Kind::Up);
  EXPECT_EQ(taps("Second"), 0);
  // The next press on the new screen is a tap as any other.
  pointer(PointerEvent::Kind::Down);
  pointer(PointerEvent::Kind::Up);
  EXPECT_EQ(taps("Second"), 1);
}

TEST_F(TapScreens, TapsUnderTheCoverReachNothingAndTheFirstAfterItDoes) {
  struct Case {
    const char* what;
    bool covered_at_press, covered_at_release;
    int taps;
  } cases[] = {
      {"pressed and let go in sight", false, false, 1},
      {"pressed in sight, let go under the cover", false, true, 0},
      {"pressed under the cover, let go in sight", true, false, 0},
      {"pressed and let go under the cover", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = taps("First");
    cover->on = c.covered_at_press;
    world.frame(FrameInput{});  // drawn covered or not: what the press aims at
    pointer(PointerEvent::Kind::Down);
    cover->on = c.covered_at_release;
    world.frame(FrameInput{});
    pointer(PointerEvent::Kind::Up);
    EXPECT_EQ(taps("First") - before, c.taps);
    cover->on = false;
    world.frame(FrameInput{});
  }
}

TEST_F(TapScreens, TheCoverHoldsFromTheFrameDrawnUnderItToTheFirstDrawnWithout) {
  cover->on = true;
  world.frame(FrameInput{});
  EXPECT_TRUE(world.taps_covered());
  world.tap(centre);  // the runner's and the tests' taps go the same way
  EXPECT_EQ(taps("First"), 0);
  EXPECT_EQ(world.tap_count(), 0);  // nothing answers a tap that reached nothing
  cover->on = false;
  world.frame(FrameInput{});
  EXPECT_FALSE(world.taps_covered());
  world.tap(centre);
  EXPECT_EQ(taps("First"), 1);
}

}  // namespace
}  // namespace vesk
