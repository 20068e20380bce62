// The object model and the frame loop: lifecycle, frame order, delayed calls, routines,
// slides, taps and scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/null_gfx.h"
#include "engine/services/store.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace vesk;

namespace {
// The list that note() appends to, or null, in which case notes are dropped. The fixture points it
// at its own list for the length of one test, so probes that die with the fixture's world, after
// TearDown, write nothing.
std::vector<std::string>* g_events = nullptr;
void note(const std::string& s) {
  if (g_events) g_events->push_back(s);
}

// Records every call it gets, tagged with its object's name.
class Probe : public Component {
 public:
  VESK_COMPONENT(Probe)
  std::string tag() const { return object().name(); }
  void on_create() override { note(tag() + ":create"); }
  void on_enable() override { note(tag() + ":enable"); }
  void on_disable() override { note(tag() + ":disable"); }
  void on_start() override { note(tag() + ":start"); }
  // The note comes before the hook, so anything the hook records stands after this probe's own
  // ":update".
  void on_update() override {
    note(tag() + ":update");
    if (on_update_hook) on_update_hook(*this);
  }
  void on_overlay() override { note(tag() + ":overlay"); }
  void on_pause(bool p) override { note(tag() + (p ? ":pause" : ":resume")); }
  // The frame number is part of the note, so a test can check the exact frame in which a delayed
  // call ran, as in "D:Ping@1".
  void Ping() { note(tag() + ":Ping@" + std::to_string(world().frame_count())); }
  void Pong() { note(tag() + ":Pong@" + std::to_string(world().frame_count())); }
  void Click() { note(tag() + ":Click"); }
  std::function<void(Probe&)> on_update_hook;
};
// Registers the three methods under their names: invoke("Ping", ...) and find_op("Click") refer to
// them by these strings.
VESK_TYPE(Probe, VESK_OP(Ping), VESK_OP(Pong), VESK_OP(Click))

class FakeStore : public Store {
 public:
  // Reads committed values alone: a value just set stays invisible here until commit() moves it
  // over. An unknown key reads as 0.
  int64_t get(std::string_view k) override {
    auto it = data.find(std::string(k));
    return it == data.end() ? 0 : it->second;
  }
  void set(std::string_view k, int64_t v) override { pending[std::string(k)] = v; }
  // Leaves a note so that the commit's place among the frame's other events can be checked.
  // Emptying pending turns has_pending() false until the next set().
  bool commit() override {
    note("commit");
    for (auto& [k, v] : pending) data[k] = v;
    pending.clear();
    return true;
  }
  bool has_pending() const override { return !pending.empty(); }
  std::map<std::string, int64_t> data, pending;
};

// The members' order matters: world is declared after events and so is destroyed before it.
struct WorldTest : ::testing::Test {
  std::vector<std::string> events;
  World world{Services{}};
  FrameInput in;
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Every frame gets the same input, so a pause or tap left in `in` would be repeated; tests reset
  // it after the frame that needs it.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(in);
  }
  // Both the object and its Probe are made here, so on an active parent the create and enable
  // notes are already recorded when it returns.
  Probe& probe(const std::string& name, Object* parent = nullptr) {
    return world.create_object(name, parent).add<Probe>();
  }
  bool saw(const std::string& e) const {
    return std::find(events.begin(), events.end(), e) != events.end();
  }
};

// The tag is taken by value because the coroutine outlives the call that started it. With steps =
// 1 it notes step0 in the starting call and done when first resumed; with steps = 3, done comes at
// the third resume.
Routine stepper(std::string tag, int steps) {
  for (int i = 0; i < steps; ++i) {
    note(tag + ":step" + std::to_string(i));
    co_await next_frame();
  }
  note(tag + ":done");
}

// Notes once inside the starting call and once at the end of a frame, which shows where that end
// lies among the other phases.
Routine end_waiter(std::string tag) {
  note(tag + ":before");
  co_await end_of_frame();
  note(tag + ":end");
}
}  // namespace

TEST_F(WorldTest, LifecycleFollowsActivityOfTheHierarchy) {
  Object& parent = world.create_object("P");
  Probe& child = probe("C", &parent);
  // Create and enable happen while the component is being added; start waits for the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"C:create", "C:enable"}));
  events.clear();
  run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"C:start", "C:update", "C:overlay"}));

  events.clear();
  parent.set_active(false);  // an inactive parent hides its children
  run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"C:disable"}));
  // active() takes the parents into account, while active_self() is the object's own switch, which
  // the parent's change leaves alone.
  EXPECT_FALSE(child.object().active());
  EXPECT_TRUE(child.object().active_self());

  events.clear();
  parent.set_active(true);
  child.set_enabled(false);
  run(1);
  // Waking the parent enables the child and set_enabled(false) disables it again before the frame,
  // so no update or overlay follows. There is no second start either, as that ran in the first
  // frame.
  EXPECT_EQ(events, (std::vector<std::string>{"C:enable", "C:disable"}));

  events.clear();
  child.set_enabled(true);
  // The pause is reported ahead of the update, and the pausing frame still goes through its update
  // and overlay.
  in.pause = 1;
  run(1);
  in.pause = 0;
  EXPECT_EQ(events, (std::vector<std::string>{"C:enable", "C:pause", "C:update", "C:overlay"}));
}

TEST_F(WorldTest, ComponentsOnInactiveObjectsAreCreatedWhenFirstActivated) {
  Object& o = world.create_object("Late");
  o.set_active(false);
  o.add<Probe>();
  // Adding to an inactive object records nothing, not even create; both notes come together inside
  // set_active(true).
  EXPECT_TRUE(events.empty());
  o.set_active(true);
  EXPECT_EQ(events, (std::vector<std::string>{"Late:create", "Late:enable"}));
}

TEST_F(WorldTest, OneFrameRunsItsPhasesInOrder) {
  FakeStore store;
  World w{Services{.store = &store}};
  Object& o = w.create_object("A");
  // With no position set, the object is centred on the screen point (540, 960), which is where the
  // tap below lands.
  o.set_size({200, 200});
  auto& b = o.add<UiButton>();
  Probe& p = o.add<Probe>();
  b.onClick.push_back(Binding{Ref<Component>(&p), Probe::static_type().find_op("Click")});
  p.start_routine(stepper("R", 1));  // in frame 0's input: goes on in frame 1
  w.frame(in);
  // Drops frame 0's notes and R:step0, leaving just what belongs to frame 1.
  events.clear();
  p.invoke("Ping", 0);
  // E:before is noted inside this call, ahead of the frame, and so heads the expected list.
  p.start_routine(end_waiter("E"));
  // The write during update gives the store something pending, without which the frame would have
  // nothing to commit.
  p.on_update_hook = [&](Probe&) { store.set("k", 1); };
  in.taps = {{540, 960}};
  w.frame(in);
  in.taps.clear();
  // After E:before the list reads as the frame's order: taps, updates, delayed calls, resumed
  // routines, overlays, end-of-frame waiters, and last the commit, which therefore includes
  // whatever the earlier phases wrote.
  EXPECT_EQ(events, (std::vector<std::string>{"E:before", "A:Click", "A:update", "A:Ping@1",
                                              "R:done", "A:overlay", "E:end", "commit"}));
}

TEST_F(WorldTest, DelayedCallsRunInOrderOfDueTimeAtOrAfterIt) {
  Probe& p = probe("D");
  run(1);
  events.clear();
  // 0.05 s at 60 frames a second is 3 frames, so from frame 1 it is due at frame 4. It is queued
  // before Ping on purpose: due time, not queueing order, must decide.
  p.invoke("Pong", 0.05f);  // due at frame 1 + 3 frames
  p.invoke("Ping", 0.0f);   // due now: runs in this frame
  run(5);
  std::vector<std::string> calls;
  // Only Ping and Pong notes contain an "@", so this drops the lifecycle and update notes.
  for (auto& e : events)
    if (e.find("@") != std::string::npos) calls.push_back(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"D:Ping@1", "D:Pong@4"}));
}

// In the background the clock stands still: frames between a pause and its resume run
// nothing, so a delayed call comes as many game seconds after the resume as it still had.
TEST_F(WorldTest, NothingRunsBetweenAPauseAndItsResume) {
  Probe& p = probe("D");
  run(1);
  p.invoke("Pong", 0.05f);  // due three frames on
  in.pause = 1;
  run(1);  // the pausing frame itself runs in full
  in.pause = 0;
  // Taken after the pausing frame, which still advances the clock, so that the comparison covers
  // just the frames run while paused.
  const double paused_at = world.time();
  const long frames_at = world.frame_count();
  events.clear();
  run(120);
  EXPECT_TRUE(world.paused());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(world.time(), paused_at);
  EXPECT_EQ(world.frame_count(), frames_at);
  // The input's pause is a signal for one frame: 1 pauses, -1 resumes and 0 leaves the state as it
  // is.
  in.pause = -1;
  run(1);
  in.pause = 0;
  EXPECT_FALSE(world.paused());
  EXPECT_TRUE(saw("D:resume"));
  run(2);
  // Pong was queued for frame 4. The pausing frame was 1, the resuming one is 2 (frames_at), and
  // two more lead to 4; the 120 paused frames count for nothing.
  EXPECT_TRUE(saw("D:Pong@" + std::to_string(frames_at + 2)));
}

TEST_F(WorldTest, ACallDueAtFourSecondsRunsInTheFrameWhoseTimeIsFour) {
  Probe& p = probe("S");
  p.invoke("Ping", 4.0f);  // before frame 0, at t = 0
  run(300);
  // Frame 0 is at t = 0, so frame 240 is at 240/60 = 4 s. A clock that summed up to slightly less
  // would make the call late, at 241.
  EXPECT_TRUE(saw("S:Ping@240")) << "60 steps of 1/60 s must add up to 4 s";
}

TEST_F(WorldTest, DestroyingEmptiesReferencesAndDropsPendingWork) {
  Probe& p = probe("X");
  Ref<Probe> ref(&p);
  Ref<Object> obj(&p.object());
  // Due about six frames on, and the routine has steps left as well, so both are still waiting
  // when the object is destroyed after two frames.
  p.invoke("Ping", 0.1f);
  p.start_routine(stepper("R", 10));
  run(2);
  p.object().destroy();
  // No frame runs between destroy() and these checks: the references and find() must be empty at
  // once.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(obj);
  EXPECT_EQ(world.find<Probe>(), nullptr);
  events.clear();
  run(20);
  // events.front() is evaluated only if the check fails, and then the list has an entry.
  EXPECT_TRUE(events.empty()) << events.front();
}

TEST_F(WorldTest, DestroyingOnlyTheComponentLeavesItsObject) {
  Probe& p = probe("Y");
  Object& o = p.object();
  Ref<Object> obj(&o);
  p.destroy();
  run(1);
  EXPECT_TRUE(obj);
  // The reference o may still be used here because the object outlives its component.
  EXPECT_EQ(o.get<Probe>(), nullptr);
  EXPECT_TRUE(saw("Y:disable"));
}

TEST_F(WorldTest, RoutinesStepOncePerFrameFromTheirStartingCall) {
  Probe& p = probe("Q");
  run(1);
  events.clear();
  p.start_routine(stepper("R", 3));
  EXPECT_EQ(events, (std::vector<std::string>{"R:step0"})) << "first step inside the call";
  // Started between frames is started in the next frame's input step, so it goes on in the
  // frame after that one, just as a routine started by a tap inside a frame.
  events.clear();
  run(1);
  EXPECT_FALSE(saw("R:step1"));
  run(1);
  EXPECT_TRUE(saw("R:step1"));
  // One frame for step2 and one for done.
  run(2);
  EXPECT_TRUE(saw("R:done"));

  // Started inside a frame's update, it goes on in the very next frame.
  events.clear();
  p.on_update_hook = [](Probe& self) {
    self.start_routine(stepper("U", 1));
    self.on_update_hook = nullptr;
  };
  run(1);
  EXPECT_TRUE(saw("U:step0"));
  run(1);
  EXPECT_TRUE(saw("U:done"));
}

TEST_F(WorldTest, SlidesStartWhereTheObjectIsAndTheLaterOneWins) {
  Object& o = world.create_object("W");
  o.set_position({100, 0, 0});
  world.slide(o, {0, 0, 0}, 0);
  // The slide has been accepted but the position is written by the frame, so the old value still
  // reads back here.
  EXPECT_EQ(o.position().x, 100) << "a slide of 0 s lands at the next update, not at once";
  run(1);
  EXPECT_EQ(o.position(), (Vec3{0, 0, 0}));

  // 0.8 s is 48 frames, so after 3 frames the object must be strictly between start and goal.
  world.slide(o, {-3000, 0, 0}, 0.8f);
  run(3);
  float mid = o.position().x;
  EXPECT_LT(mid, 0);
  EXPECT_GT(mid, -3000) << "no snapping";
  world.slide(o, {0, 500, 0}, 0);  // runs alongside the first; written later in the frame
  run(1);
  EXPECT_EQ(o.position(), (Vec3{0, 500, 0}));
  // 60 frames outlast the rest of the first slide, which goes on writing the position once the
  // zero-length one is over and must end exactly on its goal.
  run(60);
  EXPECT_EQ(o.position(), (Vec3{-3000, 0, 0})) << "the first slide was not stopped";
}

TEST_F(WorldTest, ATapReachesTheTopmostControlOnly) {
  // Makes a 300 x 300 button whose click is noted under the object's own name, so the events tell
  // which control took the tap.
  auto button = [&](const std::string& name, Vec3 pos) -> Probe& {
    Object& o = world.create_object(name);
    o.set_position(pos);
    o.set_size({300, 300});
    auto& b = o.add<UiButton>();
    Probe& p = o.add<Probe>();
    b.onClick.push_back(Binding{Ref<Component>(&p), Probe::static_type().find_op("Click")});
    return p;
  };
  button("Under", {0, 0, 0});
  button("Over", {100, 0, 0});
  run(1);
  events.clear();
  // Measured from the screen's centre, Under spans x from -150 to 150 and Over from -50 to 250. So
  // 100 lies in both and -140 in Under alone.
  world.tap({540 + 100, 960});  // both cover it; the later sibling is on top
  world.tap({540 - 140, 960});  // only Under
  EXPECT_EQ(events, (std::vector<std::string>{"Over:Click", "Under:Click"}));

  Object& cover = world.create_object("Cover");
  cover.set_size({1080, 1920});
  cover.add<UiImage>();  // a window's backdrop swallows taps
  events.clear();
  world.tap({540, 960});
  EXPECT_TRUE(events.empty());
  // An inactive cover no longer blocks, and the same tap at the centre, which both buttons
  // contain, goes to Over.
  cover.set_active(false);
  world.tap({540, 960});
  EXPECT_EQ(events, (std::vector<std::string>{"Over:Click"}));
}

// A turned bar (400 x 100, a quarter turn: upright on screen) answers where it is drawn,
// whether it turns itself or sits in a turned parent; a plain-colour one is drawn turned too.
TEST_F(WorldTest, TurnedObjectsAnswerTapsAndDrawWhereTheyAreTurned) {
  // own and parent are turns in degrees; tap is a screen point.
  struct Case {
    const char* name;
    float own, parent;
    Vec2 tap;
    bool hits;
  };
  // From its centre the bar reaches 200 along its length and 50 across, so a tap 150 away hits
  // along the bar and misses across it. On the diagonals the tap is about 141 away, again inside
  // 200 but outside 50. Those two cases also pin down which way a positive turn goes, since a bar
  // turned by 90 or -90 looks the same.
  const Case cases[] = {
      {"unturned, along the bar", 0, 0, {540 + 150, 960}, true},
      {"unturned, across it", 0, 0, {540, 960 + 150}, false},
      {"turned, along the bar", 90, 0, {540 + 150, 960}, false},
      {"turned, across it", 90, 0, {540, 960 + 150}, true},
      {"turned by its parent", 0, 90, {540, 960 - 150}, true},
      {"turned by its parent, off it", 0, 90, {540 - 150, 960}, false},
      {"an eighth turn, on the diagonal", 45, 0, {540 + 100, 960 + 100}, true},
      {"an eighth turn, off it", 45, 0, {540 + 100, 960 - 100}, false},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so no earlier bar can take the tap.
    World w{Services{}};
    Object& parent = w.create_object("Parent");
    parent.set_rotation(c.parent);
    Object& bar = w.create_object("Bar", &parent);
    bar.set_size({400, 100});
    bar.set_rotation(c.own);
    auto& b = bar.add<UiButton>();
    Probe& p = bar.add<Probe>();
    b.onClick.push_back(Binding{Ref<Component>(&p), Probe::static_type().find_op("Click")});
    w.frame(in);
    events.clear();
    w.tap(c.tap);
    EXPECT_EQ(saw("Bar:Click"), c.hits) << c.name;
  }

  // Keeps the rotation handed over with each rectangle, the one thing this part checks.
  struct TurnSeen : NullGfx {
    std::vector<float> turns;
    void draw_rect(Rect, Color, float rotation) override { turns.push_back(rotation); }
  } gfx;
  World drawn{Services{.gfx = &gfx}};
  drawn.set_draw_all(true);
  Object& bar = drawn.create_object("Bar");
  bar.set_size({400, 100});
  bar.set_rotation(30);
  // A colour and no picture, so the image reaches the renderer through draw_rect.
  bar.add<UiImage>().color = {1, 0, 0, 1};
  drawn.frame(in);
  EXPECT_EQ(gfx.turns, (std::vector<float>{30}));
}

TEST_F(WorldTest, FindsActiveObjectsByNameOrPath) {
  Object& a = world.create_object("A");
  Object& b = world.create_object("B");
  world.create_object("Item", &a);
  Object& bi = world.create_object("Item", &b);
  EXPECT_EQ(world.find_all("Item").size(), 2u);
  // Two objects are called Item; the path picks the one under B.
  EXPECT_EQ(world.find_active("B/Item"), &bi);
  b.set_active(false);
  // Item's own switch is still on, but its inactive parent hides it from find_active. find_all
  // still returns it.
  EXPECT_EQ(world.find_active("B/Item"), nullptr);
  EXPECT_EQ(world.find_all("B/Item").size(), 1u);
}

TEST(WorldScenes, KeptObjectsSurviveALoadAndTheLoadHappensAtTheEndOfTheFrame) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("vesk_world_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // The word keep after the name is what carries Keeper over the load; Gone lacks it and is
  // destroyed with its scene.
  std::ofstream(dir / "scenes" / "one.scene") << "object Keeper keep\n  component Probe\n"
                                                 "object Gone\n  component Probe\n";
  std::ofstream(dir / "scenes" / "two.scene") << "object Fresh\n  component Probe\n";
  std::vector<std::string> events;
  g_events = &events;
  {
    // The inner block ends the world and the library before g_events is cleared and the folder
    // removed.
    SceneLibrary lib(dir.string(), nullptr, nullptr);
    World w{Services{.scenes = &lib}};
    ASSERT_TRUE(w.load_scene_now("one"));
    Ref<Object> keeper(w.find_active("Keeper"));
    Ref<Object> gone(w.find_active("Gone"));
    FrameInput in;
    w.frame(in);
    w.load_scene("two");
    EXPECT_EQ(w.scene_name(), "one") << "not before the end of the frame";
    events.clear();
    w.frame(in);
    EXPECT_EQ(w.scene_name(), "two");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(gone);
    EXPECT_NE(w.find_active("Fresh"), nullptr);
    // The old scene is gone and the new one is created in the same frame, after drawing.
    auto at = [&](const std::string& e) {
      // An index into events, so a smaller one means earlier; an event that is absent gives
      // events.size().
      return std::find(events.begin(), events.end(), e) - events.begin();
    };
    EXPECT_LT(at("Gone:update"), at("Gone:disable"));
    EXPECT_LT(at("Gone:disable"), at("Fresh:create"));
    events.clear();
    w.frame(in);
    // Starts come before updates, and Keeper had its start under the old scene, so the new
    // object's start is the first event.
    EXPECT_EQ(events.front(), "Fresh:start");
  }
  g_events = nullptr;
  fs::remove_all(dir);
}

TEST(WorldStore, AFailedCommitIsCountedOnceAndNotRetriedWithoutNewWrites) {
  struct BrokenStore : Store {
    int64_t get(std::string_view) override { return 0; }
    void set(std::string_view, int64_t) override { pending = true; }
    bool commit() override {
      ++tries;
      // Clearing this even on failure is what makes the second frame's commit unnecessary, so
      // tries stays at 1.
      pending = false;  // like the real store: no retry until the next save
      return false;
    }
    bool has_pending() const override { return pending; }
    bool pending = false;
    int tries = 0;
  } store;
  World w{Services{.store = &store}};
  FrameInput in;
  store.set("veskflag000", 1);
  w.frame(in);
  w.frame(in);
  EXPECT_EQ(store.tries, 1);
  EXPECT_EQ(w.failed_commits(), 1);
}

namespace {
// Counts what reaches the renderer.
class CountingGfx : public NullGfx {
 public:
  // Counts the frames that are really drawn; draws counts the single calls of all three kinds.
  void begin_frame() override { ++begun; }
  void draw_picture(Picture, Rect, float, Color, float) override { ++draws; }
  void draw_rect(Rect, Color, float) override { ++draws; }
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override { ++draws; }
  bool read_screen(Image&) override { return true; }
  int begun = 0, draws = 0;
};

// calls shows how often a mesh was passed to the modifier, and the halved alpha shows that its
// change was kept in the label's mesh.
struct Dimmer : MeshModifier {
  int calls = 0;
  void modify_mesh(std::span<TextVertex> v) override {
    ++calls;
    for (auto& x : v) x.color.a = 0.5f;
  }
};
}  // namespace

TEST(WorldDrawing, UndrawnFramesStillRunLayoutAndModifiersButTouchNoPixel) {
  CountingGfx gfx;
  World w{Services{.gfx = &gfx}};
  w.set_draw_all(false);
  Object& o = w.create_object("Label");
  auto& label = o.add<UiLabel>();
  auto& image = o.add<UiImage>();
  Dimmer dim;
  label.add_modifier(image, dim);
  label.set_text("abc");
  FrameInput in;
  w.frame(in);
  EXPECT_EQ(gfx.begun, 0);
  EXPECT_EQ(gfx.draws, 0);
  EXPECT_EQ(gfx.layouts, 1);
  EXPECT_EQ(dim.calls, 1);
  label.set_text("abcd");  // a change is laid out in the next frame, drawn or not
  w.frame(in);
  EXPECT_EQ(dim.calls, 2);
  // Four letters at four vertices each. Index 15 is the last vertex of the added letter, so the
  // modifier must have worked on the new mesh and not the old one.
  ASSERT_EQ(label.mesh().size(), 16u);
  EXPECT_EQ(label.mesh()[15].color.a, 0.5f);

  w.request_draw();
  w.frame(in);
  EXPECT_EQ(gfx.begun, 1);
  EXPECT_GT(gfx.draws, 0);
  w.frame(in);
  EXPECT_EQ(gfx.begun, 1) << "a request holds for one frame";

  // A routine waiting for the end of the frame (a screen capture) gets a drawn frame.
  image.start_routine([](Gfx& g) -> Routine {
    co_await end_of_frame();
    Image img;
    // g is a parameter and not a capture: the lambda is a temporary, gone before the routine
    // resumes, while parameters live in the coroutine itself.
    g.read_screen(img);
  }(gfx));
  w.frame(in);
  // One for request_draw() and one for the waiting routine; the other frames ran undrawn.
  EXPECT_EQ(gfx.begun, 2);
  EXPECT_EQ(w.frames_drawn(), 2);
}

namespace {
// Turns its sibling off when it goes off itself, as a component owning helpers does.
class Owner : public Component {
 public:
  VESK_COMPONENT(Owner)
  Ref<Probe> helper;
  int enables = 0;
  void on_enable() override { ++enables; }
  // Switching the helper off while the pair is being destroyed makes the object look at its
  // components again, which is the moment the test below is after. The helper may already be gone,
  // hence the check.
  void on_disable() override {
    if (Probe* p = helper.get()) p->set_enabled(false);
  }
};
VESK_TYPE(Owner)
}  // namespace

TEST_F(WorldTest, ADyingComponentIsNotEnabledAgainByItsNeighbours) {
  Object& o = world.create_object("Pair");
  Owner& owner = o.add<Owner>();
  owner.helper = Ref<Probe>(&o.add<Probe>());
  run(1);
  EXPECT_EQ(owner.enables, 1);
  events.clear();
  o.destroy();
  EXPECT_EQ(owner.enables, 1) << "disabling the helper re-checked the dying owner";
  // Owner writes no notes, so a "Pair:enable" could only come from the helper.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Pair:enable"), 0);
}

namespace vesk {
namespace {
// A probe's every-frame calls by inheritance alone, and a component with none of its own.
class LateProbe : public Probe {
 public:
  VESK_COMPONENT(LateProbe)
};
VESK_TYPE(LateProbe)
class Still : public Component {
 public:
  VESK_COMPONENT(Still)
  void on_start() override { note(object().name() + ":start"); }
};
VESK_TYPE(Still)

// The update and overlay passes call only types with calls of their own (an inherited one
// counts), in creation order; every type still starts, however late it wakes.
TEST_F(WorldTest, EveryFramePassesCallOnlyWhatHasItsOwnCallsInCreationOrder) {
  // LateProbe declares no calls itself, so these flags must see the ones inherited from Probe.
  EXPECT_TRUE(LateProbe::static_type().updates && LateProbe::static_type().overlays);
  EXPECT_FALSE(Still::static_type().updates || Still::static_type().overlays);
  world.create_object("A").add<LateProbe>();
  Object& sleeper = world.create_object("S");
  // Added while its object is off, Still has not woken when the first frame runs, which is why S
  // is absent from the first list.
  sleeper.set_active(false);
  sleeper.add<Still>();
  probe("B");
  Object& gone = world.create_object("C");
  gone.add<Probe>();
  run(1);
  // Each phase runs through all objects before the next begins: every start, then every update,
  // then every overlay.
  EXPECT_EQ(events, (std::vector<std::string>{"A:create", "A:enable", "B:create", "B:enable",
                                              "C:create", "C:enable", "A:start", "B:start",
                                              "C:start", "A:update", "B:update", "C:update",
                                              "A:overlay", "B:overlay", "C:overlay"}));
  events.clear();
  gone.destroy();
  sleeper.set_active(true);
  run(2);
  // C's disable comes from destroy() itself. S starts in the first of the two frames, ahead of the
  // updates, and then drops out because its type has no every-frame calls; A and B keep their
  // order after C has gone.
  EXPECT_EQ(events, (std::vector<std::string>{"C:disable", "S:start", "A:update", "B:update",
                                              "A:overlay", "B:overlay", "A:update", "B:update",
                                              "A:overlay", "B:overlay"}));
}

}  // namespace
}  // namespace vesk
