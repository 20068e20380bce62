// The pointer as the window reports it: a press let go near where it went down is a tap, one
// that travels is a drag that never taps; a slider follows a drag, and an open drop-down list
// scrolls under a drag and the wheel without choosing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Counts the taps its button gets.
class TapCounter : public Component {
 public:
  VESK_COMPONENT(TapCounter)
  int taps = 0;
  void Hit() { ++taps; }
};
VESK_TYPE(TapCounter, VESK_OP(Hit))

// The slider spans x 140..940 on the canvas (centre 540, width 800), at y 400; the button sits
// at the canvas centre; the drop-down at y 1500.
const char* kScene = R"(object Counter
  component TapCounter
object Button
  size 300 200
  component UiButton
    onClick = @Counter:TapCounter.Hit
object Slider
  pos 0 -560
  size 800 100
  component UiSlider
object List
  pos 0 540
  size 600 120
  component UiDropdown
    options = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
               "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"]
    rowHeight = 192
)";

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib_.load_text(kScene, "pointer.scene", world_));
    world_.frame(FrameInput{});
    counter_ = world_.find<TapCounter>();
    slider_ = world_.find<UiSlider>();
    list_ = world_.find<UiDropdown>();
  }
  // One frame whose input is these pointer events, from `from` through `path`.
  void gesture(Vec2 from, std::vector<Vec2> path) {
    FrameInput in;
    in.pointer.push_back({PointerEvent::Kind::Down, from});
    for (Vec2 p : path) in.pointer.push_back({PointerEvent::Kind::Move, p});
    in.pointer.push_back({PointerEvent::Kind::Up, path.empty() ? from : path.back()});
    world_.frame(in);
  }
  void wheel(Vec2 at, float rows) {
    FrameInput in;
    in.wheel = rows;
    in.wheel_at = at;
    world_.frame(in);
  }
  World world_{Services{}};
  SceneLibrary lib_{"", nullptr, nullptr};
  TapCounter* counter_ = nullptr;
  UiSlider* slider_ = nullptr;
  UiDropdown* list_ = nullptr;
};

TEST_F(PointerTest, APressLetGoNearItsStartIsATapAndOneThatTravelsIsNot) {
  const Vec2 centre{540, 960};
  struct Case {
    std::vector<Vec2> path;
    int taps;
  };
  const Case cases[] = {
      {{}, 1},                        // straight down and up
      {{{550, 970}, {556, 976}}, 1},  // a finger's wobble within the slop
      {{{600, 960}, {700, 960}}, 0},  // a drag, even one that ends on the button
      {{{700, 960}, {540, 960}}, 0},  // away and back: still a drag
  };
  int expected = 0;
  for (const Case& c : cases) {
    gesture(centre, c.path);
    expected += c.taps;
    EXPECT_EQ(counter_->taps, expected);
    EXPECT_FALSE(world_.dragging());
  }
}

TEST_F(PointerTest, ASliderFollowsADragAndClampsAtItsEnds) {
  gesture({300, 400}, {{340, 400}, {540, 400}});
  EXPECT_FLOAT_EQ(slider_->value, 0.5f);
  gesture({540, 400}, {{700, 420}, {1200, 440}});  // past the end, drifting down
  EXPECT_FLOAT_EQ(slider_->value, 1.0f);
  gesture({930, 400}, {{900, 400}, {-100, 400}});
  EXPECT_FLOAT_EQ(slider_->value, 0.0f);
  gesture({740, 400}, {});  // a tap still sets it
  EXPECT_FLOAT_EQ(slider_->value, 0.75f);
}

TEST_F(PointerTest, AnOpenListScrollsUnderADragAndTheWheelAndATapChooses) {
  gesture({540, 1500}, {});  // a tap opens it
  ASSERT_TRUE(list_->is_open());
  // 1920 / 192 = 10 rows: an arrow at each end and eight options, "a" .. "h".
  EXPECT_EQ(list_->first_shown(), 0);
  gesture({540, 1000}, {{540, 900}, {540, 616}});  // two rows up with the finger
  EXPECT_TRUE(list_->is_open());
  EXPECT_EQ(list_->value, 0);
  EXPECT_EQ(list_->first_shown(), 2);
  wheel({540, 1000}, 3);
  EXPECT_EQ(list_->first_shown(), 5);
  wheel({540, 1000}, 100);  // no further than the last page
  EXPECT_EQ(list_->first_shown(), 26 - 8);
  gesture({540, 1000}, {{540, 1500}, {540, 9000}});  // down past the top
  EXPECT_EQ(list_->first_shown(), 0);
  gesture({540, 192 * 3 + 10}, {});  // the third option row
  EXPECT_FALSE(list_->is_open());
  EXPECT_EQ(list_->value, 2);
}

TEST_F(PointerTest, TheWheelOverAClosedListOrNothingDoesNothing) {
  wheel({540, 1500}, 4);
  wheel({20, 20}, -4);
  EXPECT_FALSE(list_->is_open());
  EXPECT_EQ(list_->value, 0);
  EXPECT_EQ(counter_->taps, 0);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// A slider whose rail is inset in its frame reads a tap by where it lies along the rail: the
// rail's ends are 0 and 1, so the knob drawn there sits under the finger.
TEST_F(PointerTest, AnInsetRailReadsTapsAlongTheRail) {
  slider_->inset = 0.1f;  // the slider spans x 140..940: its rail 220..860
  struct Case {
    float x, value;
  } cases[] = {{220, 0}, {540, 0.5f}, {860, 1}, {150, 0}, {930, 1}, {380, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    gesture({c.x, 400}, {});
    EXPECT_NEAR(slider_->value, c.value, 1e-4);
  }
}

}  // namespace
}  // namespace vesk
