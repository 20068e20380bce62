// A room frame as the player sees it, offscreen at 1080x2340 in the software renderer: every
// component's every-frame work and the drawing of one view, the inventory bar with all ten
// icons and the menu window open over them. Beside it, the floor: SDL drawing the same
// pictures, rectangles and glyph quads straight onto a surface (goal: at most 1.5 times it).
// The game's own share of the frame (goal: under 0.2 ms) is the same frame with the
// renderer's calls left out: every component, the layout, the walk over the scene and the
// draw calls' arguments (undrawn_ms); the paired difference of game and floor (own_ms) is a
// check that the backend adds nothing on top of SDL. No heap allocation per frame once the
// room is steady.
//
// The same frame at the other screen sizes the game meets (BM_RoomFrameAt: 1184x2106, the
// default window on a 1080x2340 display before it fitted the display, 1440x3120 and
// 720x1280), each against the 1080x2340 frame scaled by its pixel count, measured in turns of a few
// frames; and a fade frame (BM_FadeFrameAt: the same view under the fade's half-black overlay)
// against the room frame at its size. Allocations are counted at malloc as well as at operator new,
// so the libraries' own count too; VESK_MALLOC_TRACE=1 prints the call stacks that allocated in the
// measured frames and, for one frame, the draw calls that allocated and the costliest.
//
// VESK_FRAME_BREAKDOWN=1 prints what each of the costliest SDL calls of the frame takes alone;
// VESK_ROOM_VIEW=n shows view n instead of view 1, VESK_ROOM_NO_WINDOW=1 leaves the menu shut.
//
// Times are the thread's CPU time, frame by frame, game and floor taken in turns so a busy
// neighbour on the machine weighs on both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/scene_file.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "figures.h"
#include "game/core/flags.h"
#include "game/room/view_positions.h"
#include "game/screens/fade_manager.h"
#include "recording_gfx.h"
#include "tools/runner.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kScreenW = 1080, kScreenH = 2340;
constexpr int kFrames = 300;
constexpr int kSizedFrames = 120;

// The room after the first-visit windows, with all ten items held, view 1 shown and the menu
// slid open.
std::string room_with_menu_open() {
  std::string s;
  s += "flag " + std::to_string(kFlagStoryClosed) + " 1\n";
  s += "flag " + std::to_string(kFlagHowtoplayClosed) + " 1\n";
  for (int item = 1; item <= 10; ++item)
    s += "flag " + std::to_string(flag_obtained(item)) + " 1\n";
  const char* view = std::getenv("VESK_ROOM_VIEW");
  s += "frames 1\ncall MovesVesk." + view_op_name(view ? std::atoi(view) : 1) + "\n";
  if (!std::getenv("VESK_ROOM_NO_WINDOW")) s += "call MovesWindowVesk.MenuOpen\n";
  s += "wait 1.5\n";
  return s;
}

void BM_RoomFrame(benchmark::State& state) {
  TempFolder tmp("bench-room-frame");
  Options o;
  o.scene = "veskroom1";
  o.draw_all = true;
  o.offline = true;
  o.store = tmp.file("store.sqlite");
  o.cache = tmp.path();
  ScriptRunner runner(o, kContent);
  Engine& engine = runner.engine();
  auto recorder_owned = std::make_unique<RecordingGfx>(std::move(engine.gfx));
  RecordingGfx* rec = recorder_owned.get();
  engine.gfx = std::move(recorder_owned);
  engine.scenes = std::make_unique<SceneLibrary>(kContent, engine.gfx.get(), engine.audio.get());
  if (!runner.start() || runner.run(room_with_menu_open(), "room") != kScriptPassed) {
    state.SkipWithError(("the room did not get ready: " + runner.message()).c_str());
    return;
  }
  World& world = *engine.world;
  FrameInput in;
  for (int i = 0; i < 30; ++i) world.frame(in);  // steady: pictures decoded, labels laid out
  rec->set_recording(true);
  world.frame(in);
  rec->set_recording(false);
  DirectSdlFrame floor(*rec, kContent, kScreenW, kScreenH);
  for (int i = 0; i < 10; ++i) floor.draw();
  if (std::getenv("VESK_FRAME_BREAKDOWN")) {
    std::fprintf(stderr, "the costliest of the frame's %zu SDL calls:\n", floor.operations());
    for (const auto& [ms, what] : floor.costliest(12))
      std::fprintf(stderr, "  %7.3f ms  %s\n", ms, what.c_str());
  }

  std::vector<double> game, direct, own, dry;
  for (auto* v : {&game, &direct, &own, &dry}) v->reserve(kFrames);
  long allocs = 0, mallocs = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      long before = g_allocs.load(), mbefore = g_mallocs.load();
      double t0 = cpu_ms();
      world.frame(in);
      double t1 = cpu_ms();
      allocs += g_allocs.load() - before;
      mallocs += g_mallocs.load() - mbefore;
      floor.draw();
      double t2 = cpu_ms();
      rec->set_forward(false);
      world.frame(in);
      double t3 = cpu_ms();
      rec->set_forward(true);
      game.push_back(t1 - t0);
      direct.push_back(t2 - t1);
      own.push_back((t1 - t0) - (t2 - t1));
      dry.push_back(t3 - t2);
    }
  }
  // The independent floor: a program of SDL alone drawing the frame's list, before and after.
  const std::string list = tmp.file("frame.txt");
  double bare_ms = 0, bytes = 0, memcpy_mb_s = 0;
  if (const char* keep = std::getenv("VESK_FRAME_LIST")) write_draw_list(*rec, keep);
  if (write_draw_list(*rec, list)) {
    std::vector<double> runs;
    for (int i = 0; i < 2; ++i) {
      ChildRun c = run_child({kBinaryDir + "/bench/bare_frame", list, kContent, "150"}, {}, true);
      double ms = 0, b = 0, speed = 0;
      if (c.exit_code == 0 &&
          std::sscanf(c.out.c_str(), "ms=%lf bytes=%lf memcpy_mb_s=%lf", &ms, &b, &speed) == 3) {
        runs.push_back(ms);
        bytes = b;
        memcpy_mb_s = std::max(memcpy_mb_s, speed);
      }
    }
    bare_ms = median(runs);
  }
  if (bare_ms <= 0) {
    state.SkipWithError("the bare frame program did not run");
    return;
  }
  report(state, median(game), bare_ms);
  state.counters["replayed_floor_ms"] = median(direct);
  state.counters["frame_mb"] = bytes / (1 << 20);
  state.counters["memory_floor_ms"] = bytes / (1 << 20) / memcpy_mb_s * 1e3;
  state.counters["own_ms"] = median(own);
  state.counters["undrawn_ms"] = median(dry);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / kFrames;
  state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / kFrames;
  state.counters["draw_calls"] = static_cast<double>(rec->calls().size());
  state.counters["sdl_calls"] = static_cast<double>(floor.operations());
}
BENCHMARK(BM_RoomFrame)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Under VESK_MALLOC_TRACE, between the renderer and the world: names each draw call that
// allocated, so a stack in SDL can be put down to the picture, fill or text that caused it.
class AllocWatchGfx final : public NullGfx {
 public:
  explicit AllocWatchGfx(std::unique_ptr<Gfx> inner) : NullGfx(*inner), inner_(std::move(inner)) {}
  void set_watching(bool on) { watching_ = on; }
  Picture load_picture(std::string_view path) override {
    Picture p = inner_->load_picture(path);
    if (p) paths_[p.id] = std::string(path);
    return p;
  }
  void begin_frame() override { inner_->begin_frame(); }
  void end_frame() override {
    watch([&] { inner_->end_frame(); }, [] { return std::string("end of frame"); });
  }
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override {
    watch([&] { inner_->draw_picture(p, dst, rotation, tint, fill); },
          [&] {
            return "picture " + paths_[p.id] + (rotation != 0 ? " turned" : "") +
                   (fill < 1 ? " part-filled" : "") + (tint.a < 1 ? " translucent" : "") +
                   where(dst);
          });
  }
  void draw_rect(Rect dst, Color color, float rotation) override {
    watch([&] { inner_->draw_rect(dst, color, rotation); },
          [&] { return std::string(color.a < 1 ? "translucent rect" : "rect") + where(dst); });
  }
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override {
    watch([&] { inner_->draw_text(atlas, verts, origin, rotation); },
          [&] {
            return "text of " + std::to_string(verts.size() / 4) + " quads" +
                   where({origin.x, origin.y, 0, 0});
          });
  }
  void draw_overlay(Picture p, Rect screen_px, Color tint) override {
    watch([&] { inner_->draw_overlay(p, screen_px, tint); },
          [&] { return "overlay" + where(screen_px); });
  }
  void prepare_picture(Picture p, Rect dst) override { inner_->prepare_picture(p, dst); }
  bool decode_ahead(std::span<const AheadPicture> pictures) override {
    return inner_->decode_ahead(pictures);
  }

 private:
  static std::string where(Rect r) {
    char s[96];
    std::snprintf(s, sizeof s, " at %.1f,%.1f %.1fx%.1f", r.x, r.y, r.w, r.h);
    return s;
  }
  template <class Call, class Describe>
  void watch(Call&& call, Describe&& describe) {
    if (!watching_) return call();
    long m0 = g_mallocs.load();
    double t0 = cpu_ms();
    call();
    double ms = cpu_ms() - t0;
    long n = g_mallocs.load() - m0;
    if (calls_.size() <= call_) calls_.push_back({describe(), 0, 0});
    calls_[call_].ms += ms;
    calls_[call_].mallocs += n;
    ++call_;
  }
  struct Seen {
    std::string what;
    double ms;
    long mallocs;
  };
  std::unique_ptr<Gfx> inner_;
  std::map<int, std::string> paths_;
  std::vector<Seen> calls_;  // the frame's calls in order, summed over the frames watched
  size_t call_ = 0;
  bool watching_ = false;

 public:
  void next_frame() { call_ = 0; }
  // The calls that allocated, then the costliest, over `frames` frames.
  void print(int frames) {
    for (const Seen& c : calls_)
      if (c.mallocs)
        std::fprintf(stderr, "  %5.1f mallocs  %s\n", static_cast<double>(c.mallocs) / frames,
                     c.what.c_str());
    std::vector<Seen> by_cost = calls_;
    std::sort(by_cost.begin(), by_cost.end(),
              [](const Seen& a, const Seen& b) { return a.ms > b.ms; });
    if (by_cost.size() > 12) by_cost.resize(12);
    for (const Seen& c : by_cost)
      std::fprintf(stderr, "  %6.3f ms  %s\n", c.ms / frames, c.what.c_str());
  }
};

// The room at w x h, steady; `fade` holds the fade's overlay at about half black over it.
struct SizedRoom {
  TempFolder tmp{"bench-room-sized"};
  std::unique_ptr<ScriptRunner> runner;
  AllocWatchGfx* watch = nullptr;  // under VESK_MALLOC_TRACE
  FadeManager* fading = nullptr;
  bool ready = false;
  SizedRoom(int w, int h, bool fade) {
    Options o;
    o.scene = "veskroom1";
    o.draw_all = true;
    o.offline = true;
    o.store = tmp.file("store.sqlite");
    o.cache = tmp.path();
    o.screen = {static_cast<float>(w), static_cast<float>(h)};
    runner = std::make_unique<ScriptRunner>(o, kContent);
    if (std::getenv("VESK_MALLOC_TRACE")) {
      Engine& e = runner->engine();
      auto w = std::make_unique<AllocWatchGfx>(std::move(e.gfx));
      watch = w.get();
      e.gfx = std::move(w);
      e.scenes = std::make_unique<SceneLibrary>(kContent, e.gfx.get(), e.audio.get());
    }
    ready = runner->start() && runner->run(room_with_menu_open(), "room") == kScriptPassed;
    if (!ready) return;
    if (fade) {
      FadeManager* f = runner->engine().world->find<FadeManager>();
      ready = f != nullptr;
      if (!ready) return;
      f->isFading = true;
      f->fadeAlpha = 0.5f;
      fading = f;
    }
    World& world = *runner->engine().world;
    for (int i = 0; i < 30; ++i) world.frame(FrameInput{});
    if (fade) {
      // A fade runs over a room standing still (the menu's text typed out, which the room
      // frame's measure goes on typing): the frames until nothing is drawn for a while.
      world.set_draw_mode(World::DrawMode::OnChange);
      constexpr int kStill = 30, kMostFrames = 20000;
      for (int i = 0, still = 0; still < kStill && i < kMostFrames; ++i) {
        const long drawn = world.frames_drawn();
        world.frame(FrameInput{});
        still = world.frames_drawn() == drawn ? still + 1 : 0;
      }
      world.set_draw_mode(World::DrawMode::EveryFrame);
      // The fade's first frames, which keep the room for the ones after.
      for (int i = 0; i < 2; ++i) {
        fading->fadeAlpha = i % 2 ? 0.5f : 0.52f;
        world.frame(FrameInput{});
      }
    }
  }
};

// Beside each frame, in turns, its floor: for the room, the 1080x2340 room frame scaled by
// the pixel count (budget: at most 1.3 times it); for the fade, the room frame at the same
// size without the fade, so the ratio is what the fade adds. The turns are a few frames long,
// and the first frame of each is not counted: it finds the cache full of the other room's
// pictures (the two rooms' frames hold some 40 MB), which no player's device has to do every
// frame. Turned every frame, the 720x1280 frame measured 2.1 ms against 1.75 ms on its own.
void sized_frame(benchmark::State& state, bool fade) {
  constexpr int kTurn = 8;  // frames counted in a turn
  static_assert(kSizedFrames % kTurn == 0);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SizedRoom room(w, h, fade);
  const int ref_w = fade ? w : kScreenW, ref_h = fade ? h : kScreenH;
  SizedRoom ref(ref_w, ref_h, false);
  if (!room.ready || !ref.ready) {
    state.SkipWithError(
        ("the room did not get ready: " + room.runner->message() + ref.runner->message()).c_str());
    return;
  }
  World& world = *room.runner->engine().world;
  World& ref_world = *ref.runner->engine().world;
  FrameInput in;
  std::vector<double> ms, ref_ms;
  ms.reserve(kSizedFrames);
  ref_ms.reserve(kSizedFrames);
  long news = 0, mallocs = 0, counted = 0;
  AllocTrace::arm();
  if (room.watch) {
    constexpr int kWatched = 20;
    std::fprintf(stderr, "== the draw calls that allocated, and the costliest, at %dx%d:\n", w, h);
    room.watch->set_watching(true);
    for (int i = 0; i < kWatched; ++i, room.watch->next_frame()) world.frame(in);
    room.watch->set_watching(false);
    room.watch->print(kWatched);
  }
  int frame = 0;  // the room's, so the fade's opacity moves every frame
  for (auto _ : state) {
    for (int turn = 0; turn < kSizedFrames / kTurn; ++turn) {
      for (int i = 0; i <= kTurn; ++i, ++frame) {
        // As in a fade, the overlay's opacity moves every frame while the room under it stands.
        if (room.fading) room.fading->fadeAlpha = frame % 2 ? 0.5f : 0.52f;
        long n0 = g_allocs.load(), m0 = g_mallocs.load();
        double t0 = cpu_ms();
        world.frame(in);
        double t1 = cpu_ms();
        // Allocations count in every frame, the first of a turn too.
        news += g_allocs.load() - n0;
        mallocs += g_mallocs.load() - m0;
        ++counted;
        if (i > 0) ms.push_back(t1 - t0);
      }
      for (int i = 0; i <= kTurn; ++i) {
        double t0 = cpu_ms();
        ref_world.frame(in);
        if (i > 0) ref_ms.push_back(cpu_ms() - t0);
      }
    }
  }
  AllocTrace::disarm(fade ? "the fade frame" : "the room frame");
  const double by_pixels =
      static_cast<double>(w) * h / (static_cast<double>(ref_w) * static_cast<double>(ref_h));
  report(state, median(ms), median(ref_ms) * by_pixels);
  state.counters["pixels"] = static_cast<double>(w) * h;
  state.counters["allocs_per_frame"] = static_cast<double>(news) / static_cast<double>(counted);
  state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(counted);
}

void BM_RoomFrameAt(benchmark::State& state) { sized_frame(state, false); }
void BM_FadeFrameAt(benchmark::State& state) { sized_frame(state, true); }
BENCHMARK(BM_RoomFrameAt)
    ->Args({1080, 2340})
    ->Args({1184, 2106})
    ->Args({1440, 3120})
    ->Args({720, 1280})
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeFrameAt)
    ->Args({1080, 2340})
    ->Args({1184, 2106})
    ->Args({1440, 3120})
    ->Args({720, 1280})
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
