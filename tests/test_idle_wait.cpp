// A window may sleep between frames until the world's next due time: what is due comes from
// the delayed calls, routines, slides and timed components, and a game stepped only at those
// times shows the same pictures at the same game times as one stepped every refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/ads_house.h"
#include "backends/offscreen/offscreen.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/reflect.h"
#include "engine/services/null_gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

// A component with a time of its own, as a blinker has.
class Timed : public Component {
 public:
  VESK_COMPONENT(Timed)
  double due = World::kNever;
  void Nothing() {}
  void on_update() override {}
  double next_update_due() const override { return due; }
};
VESK_TYPE(Timed, VESK_OP(Nothing))

class Busy : public Component {
 public:
  VESK_COMPONENT(Busy)
  void on_update() override {}
};
VESK_TYPE(Busy)

TEST(IdleWait, TheNextDueTimeIsTheEarliestThingThatWillChangeAnything) {
  struct Case {
    const char* what;
    std::function<void(World&)> set_up;
    double due;          // after it, in seconds from the time the next frame reads; < 0: at once
    bool settle = true;  // two frames run after the set-up
  };
  const double kNow = -1;
  const std::vector<Case> cases = {
      {"nothing at all", [](World&) {}, World::kNever},
      {"a component that follows flags", [](World& w) { w.create_object("T").add<Timed>(); },
       World::kNever},
      {"a delayed call",
       [](World& w) {
         Timed& t = w.create_object("T").add<Timed>();
         w.invoke(t, *t.type().find_op("Nothing"), 2);
       },
       2},
      {"a timed component",
       [](World& w) {
         Timed& t = w.create_object("T").add<Timed>();
         t.due = w.time() + 5;
       },
       5},
      {"the earlier of the two",
       [](World& w) {
         Timed& t = w.create_object("T").add<Timed>();
         t.due = w.time() + 5;
         w.invoke(t, *t.type().find_op("Nothing"), 3);
       },
       3},
      {"a component that tells no time", [](World& w) { w.create_object("B").add<Busy>(); }, kNow},
      {"a disabled one does not count",
       [](World& w) { w.create_object("B").add<Busy>().set_enabled(false); }, World::kNever},
      {"a slide under way",
       [](World& w) {
         w.slide(w.create_object("S"), {100, 0, 0}, 10);
       },
       kNow},
      {"a routine waiting",
       [](World& w) {
         Timed& t = w.create_object("T").add<Timed>();
         w.start_routine(t, []() -> Routine {
           for (;;) co_await next_frame();
         }());
       },
       kNow},
      {"a scene asked for", [](World& w) { w.load_scene("elsewhere"); }, kNow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NullGfx gfx;
    World w{Services{.gfx = &gfx}};
    w.set_draw_mode(World::DrawMode::OnChange);
    for (int i = 0; i < 3; ++i) w.frame({});
    c.set_up(w);
    // The frame the set-up's components start in, and a quiet one after it.
    if (c.settle) {
      w.frame({});
      w.frame({});
    }
    const double due = w.next_due();
    if (c.due == kNow)
      EXPECT_LE(due, w.time());
    else if (std::isinf(c.due))
      EXPECT_TRUE(std::isinf(due)) << due;
    else
      EXPECT_NEAR(due - w.time(), c.due - 2.0 / 60, 1e-6);
  }
}

TEST(IdleWait, AFrameWithInputOrAChangeAsksForTheNextAtOnce) {
  NullGfx gfx;
  World w{Services{.gfx = &gfx}};
  w.set_draw_mode(World::DrawMode::OnChange);
  Object& o = w.create_object("T");
  o.add<Timed>();
  w.frame({});
  w.frame({});
  ASSERT_TRUE(std::isinf(w.next_due()));
  FrameInput tap;
  tap.taps.push_back({10, 10});
  w.frame(tap);
  EXPECT_LE(w.next_due(), w.time());
  w.frame({});
  EXPECT_TRUE(std::isinf(w.next_due()));
  o.set_active(false);
  EXPECT_LE(w.next_due(), w.time()) << "something changed since the last frame";
}

// The game's screens, offscreen at a small size, stepped two ways: every refresh, and the way a
// window at rest steps them (after a frame, the next comes at the world's next due time, at
// most kMaxIdle later). Each picture that reaches the screen in one run reaches it in the
// other, within one refresh of the same game time.
struct Shown {
  double time;
  uint64_t pixels;
};

constexpr double kRefresh = 1.0 / 60;
constexpr double kMaxIdle = 0.95;

uint64_t hash(const Image& img) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct Played {
  std::vector<Shown> shown;
  long frames_at_rest = 0;  // run from `rest_from` on
};

Played play(const std::string& scene, bool offline, double seconds, double rest_from, bool sleepy) {
  Options o;
  o.scene = scene;
  o.offline = offline;
  o.screen = {216, 468};
  auto off = make_offscreen_engine(o, VESK_SOURCE_DIR "/content", open_memory_store());
  Engine& e = off->engine;
  // The window's own ads, whose loads come in on a clock of their own.
  const HouseAds house = install_house_ads(e, HouseAdOptions{});
  EXPECT_TRUE(e.start(scene));
  house.put_on_screen(*e.world);
  World& w = *e.world;
  w.set_draw_mode(World::DrawMode::OnChange);
  Played run;
  FrameInput in;
  in.dt = kRefresh;
  while (w.time() < seconds) {
    const double at = w.time();
    const long drawn = w.frames_drawn();
    w.frame(in);
    if (at >= rest_from) ++run.frames_at_rest;
    if (w.frames_drawn() != drawn) {
      Image img;
      EXPECT_TRUE(e.gfx->read_screen(img));
      run.shown.push_back({at, hash(img)});
    }
    in.dt = kRefresh;
    if (sleepy) {
      const double ahead = w.next_due() - w.time();
      if (ahead > kRefresh) in.dt = std::min(ahead, kMaxIdle);
    }
  }
  return run;
}

TEST(IdleWait, AGameSteppedAtItsDueTimesShowsWhatOneSteppedEveryRefreshShows) {
  struct Case {
    const char* what;
    std::string scene;
    bool offline;
    double seconds;
    double rest_from;  // the screen has settled by then
  };
  const Case cases[] = {
      // The cover lifts after three seconds; the banner's load comes in.
      {"the title", "vesktitle", false, 10, 4},
      // The story types itself out, then the network notice blinks once a second.
      {"the room offline", "veskroom1", true, 40, 25},
      {"the consent", "gdpr", false, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Played every = play(c.scene, c.offline, c.seconds, c.rest_from, false);
    const Played sleepy = play(c.scene, c.offline, c.seconds, c.rest_from, true);
    ASSERT_EQ(sleepy.shown.size(), every.shown.size());
    for (size_t i = 0; i < every.shown.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sleepy.shown[i].pixels, every.shown[i].pixels);
      EXPECT_NEAR(sleepy.shown[i].time, every.shown[i].time, kRefresh + 1e-6);
    }
    // And at rest it slept: a few frames a second of game time (a blink costs three: the one
    // whose frame time reaches it, the one that toggles, the one that finds all still).
    EXPECT_LE(sleepy.frames_at_rest, 4 * (c.seconds - c.rest_from)) << every.frames_at_rest;
  }
}

}  // namespace
}  // namespace vesk
