// The window loop turns SDL's events into the frame's input: under SDL's dummy video driver,
// events pushed into the queue and one step of the loop give the FrameInput the world runs.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/window_sdl.h"
#include "engine/services/null_gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

// The finger cases depend on these sizes: a touch at (0.5, 0.25) is expected at 0.5 * 540 = 270
// and 0.25 * 1170 = 292.5.
constexpr int kW = 540, kH = 1170;

// `which` tells a real mouse from SDL's echo of a touch, which carries SDL_TOUCH_MOUSEID; the
// default 0 stands for an ordinary mouse.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, while mouse positions are in
// window points.
SDL_Event finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The frame's wheel is expected to be -y for a normal wheel and y for a flipped one, so y = -2
// gives 2 and -2 in turn.
SDL_Event wheel(int y, Uint32 direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// The case table is built before any window exists, so it passes 0 as the id and the test body
// fills in the real one.
SDL_Event window_event(Uint8 what, Uint32 window_id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = window_id;
  return e;
}

using Kind = PointerEvent::Kind;

struct InputCase {
  const char* name;
  std::vector<std::vector<SDL_Event>> steps;  // the events before each step
  std::vector<Kind> pointer;                  // the last step's presses, moves and releases
  // Compared only when the last step gave pointer events, so cases without any leave it at zero.
  Vec2 first_at;                              // where the first of them was, in canvas units
  float wheel = 0;
  // 1 when the step paused, -1 when it resumed, 0 when neither happened.
  int pause = 0;
};

class WindowInput : public ::testing::TestWithParam<InputCase> {
 protected:
  static void SetUpTestSuite() {
    // SDL reads this hint while video starts, so it has to be set before the init call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

  // The world gets plain pointers to the gfx and the device, so engine_ must own both before the
  // world is made.
  void SetUp() override {
    window_ = SDL_CreateWindow("input", 0, 0, kW, kH, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    auto gfx = std::make_unique<NullGfx>();
    gfx->screen = {kW, kH};  // window points, screen pixels and canvas units alike
    engine_.gfx = std::move(gfx);
    engine_.device = make_offscreen_device(DeviceOptions{});
    Services s;
    s.gfx = engine_.gfx.get();
    s.device = engine_.device.get();
    engine_.world = std::make_unique<World>(s);
    loop_ = std::make_unique<SdlWindowLoop>(engine_, window_, RuntimePlatform::Desktop, nullptr);
    // Making the window can queue events of its own; dropping them leaves the first step with the
    // case's events only.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Goes in reverse order of SetUp: the loop was given the engine and the window, and the world
  // points at the gfx and device that engine_ still owns. This also runs after a failed SetUp,
  // hence the null check.
  void TearDown() override {
    loop_.reset();
    engine_.world.reset();
    if (window_) SDL_DestroyWindow(window_);
  }

  Engine engine_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlWindowLoop> loop_;
};

const InputCase kInputCases[] = {
    {"LeftClickIsAPressAndARelease",
     {{mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200), mouse_button(SDL_MOUSEBUTTONUP, 100, 200)}},
     {Kind::Down, Kind::Up},
     {100, 200}},
    {"OtherButtonsAreNotPresses",
     {{mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT),
       mouse_button(SDL_MOUSEBUTTONUP, 100, 200, SDL_BUTTON_RIGHT)}},
     {},
     {}},
    // SDL synthesises a mouse press for every touch; the finger counts, once.
    {"ATouchAndItsMouseEchoCountOnce",
     {{finger(SDL_FINGERDOWN, 0.5f, 0.25f),
       mouse_button(SDL_MOUSEBUTTONDOWN, 270, 292, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
       finger(SDL_FINGERUP, 0.5f, 0.25f),
       mouse_button(SDL_MOUSEBUTTONUP, 270, 292, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}},
     {Kind::Down, Kind::Up},
     {270, 292.5f}},
    {"AFingerThatTravelsMoves",
     {{finger(SDL_FINGERDOWN, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 0.1f, 0.3f),
       finger(SDL_FINGERUP, 0.1f, 0.3f)}},
     {Kind::Down, Kind::Move, Kind::Up},
     {54, 117}},
    // Rolling towards the user moves down a list; a flipped wheel says the opposite.
    {"WheelTowardsTheUserIsPositive", {{wheel(-2, SDL_MOUSEWHEEL_NORMAL)}}, {}, {}, 2},
    {"AFlippedWheelIsRead", {{wheel(-2, SDL_MOUSEWHEEL_FLIPPED)}}, {}, {}, -2},
    {"MinimiseIsPause", {{window_event(SDL_WINDOWEVENT_MINIMIZED, 0)}}, {}, {}, 0, 1},
    {"RestoreIsResume",
     {{window_event(SDL_WINDOWEVENT_MINIMIZED, 0)}, {window_event(SDL_WINDOWEVENT_RESTORED, 0)}},
     {},
     {},
     0,
     -1},
    // Each step reads only what came since the last.
    {"AStepForgetsTheLastOnesInput",
     {{mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5), mouse_button(SDL_MOUSEBUTTONUP, 5, 5),
       wheel(1, SDL_MOUSEWHEEL_NORMAL)},
      {}},
     {},
     {}},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WindowInput, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WindowInput, EventsBecomeTheFramesInput) {
  const InputCase& c = GetParam();
  const Uint32 id = SDL_GetWindowID(window_);
  for (const auto& events : c.steps) {
    // Taken by value because the table is const and a window event's id is changed before the
    // push.
    for (SDL_Event e : events) {
      if (e.type == SDL_WINDOWEVENT) e.window.windowID = id;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    ASSERT_TRUE(loop_->step());
  }
  // Read after the last step only: in RestoreIsResume the first step's pause is gone by now and -1
  // is expected.
  const FrameInput& in = loop_->last_input();
  std::vector<Kind> kinds;
  for (const PointerEvent& p : in.pointer) kinds.push_back(p.kind);
  EXPECT_EQ(kinds, c.pointer);
  if (!in.pointer.empty()) {
    EXPECT_NEAR(in.pointer.front().at.x, c.first_at.x, 0.5f);
    EXPECT_NEAR(in.pointer.front().at.y, c.first_at.y, 0.5f);
  }
  EXPECT_EQ(in.wheel, c.wheel);
  EXPECT_EQ(in.pause, c.pause);
}

// Shares the fixture but runs without a parameter, so GetParam() must not be called here or in
// SetUp.
TEST_F(WindowInput, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(loop_->step());
}

}  // namespace
}  // namespace vesk
