// Walking the whole room in one run: every view 1 to 210 and then every close-up, one after
// another through MovesVesk's STAGEnnn and ITEMa_b operations, each shown for six frames
// started at 60 a second, offscreen at 1080x2340 with every frame drawn. Goals: the run's peak
// resident memory under 150 MB, and no frame slower than 3 times the run's median frame (a view
// change must not stall on decoding its pictures). The floor beside the memory is the bare SDL
// program's.
//
// Each walk is a fresh process (this program again, with --walk), so its peak memory is its
// own; it prints one line per frame and the parent reads them.
//
// BM_WalkByControls walks the views the way a player does: from view 1, through the controls
// on screen, tapping each one that leads to a view not seen yet, in the order the scene lists
// them, and back through the controls again (the shortest way) once a view has nothing new;
// BM_WalkByControlsShuffled takes each view's controls in a shuffled order (a fixed seed).
// Each tap is a frame's input, as a player's is; the figures are the worst and the 95th
// percentile of the first frame after a move, over every move of one walk. Budget: p95 under
// 16.7 ms, a frame at 60 a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "figures.h"
#include "game/core/flags.h"
#include "game/room/view_positions.h"
#include "tools/runner.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kFramesPerStop = 6;  // a tenth of a second a stop, far quicker than a player
constexpr int kWalks = 5;

// The room with its story and how-to closed, drawn every frame, after `frames` frames; null
// (after a line saying why) if it did not start.
std::unique_ptr<ScriptRunner> open_room(const std::string& folder, int frames) {
  Options o;
  o.scene = "veskroom1";
  o.draw_all = true;
  o.offline = true;
  o.store = folder + "/store.sqlite";
  o.cache = folder;
  auto runner = std::make_unique<ScriptRunner>(o, kContent);
  std::string opening = "flag " + std::to_string(kFlagStoryClosed) + " 1\nflag " +
                        std::to_string(kFlagHowtoplayClosed) + " 1\nframes " +
                        std::to_string(frames) + "\n";
  if (!runner->start() || runner->run(opening, "walk") != kScriptPassed) {
    std::fprintf(stderr, "the room did not start: %s\n", runner->message().c_str());
    return nullptr;
  }
  return runner;
}

// One walk; prints "ms step" per frame, the step being the operation just called.
int walk(const std::string& folder) {
  std::unique_ptr<ScriptRunner> room = open_room(folder, 1);
  if (!room) return 2;
  ScriptRunner& runner = *room;
  World& world = *runner.engine().world;
  std::vector<std::string> stops;
  for (int n = 1; n <= kViewCount; ++n) stops.push_back(view_op_name(n));
  for (int k = 0; k < kCloseupCount; ++k) stops.push_back(closeup_op_name(k));
  FrameInput in;
  // Frames start at a phone's 60 per second, as the window's do: the workers that decode the
  // next view get the time between frames that a device gives them.
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(in.dt));
  auto next = Clock::now();
  for (const std::string& op : stops) {
    if (runner.run("call MovesVesk." + op + "\n", "walk") != kScriptPassed) {
      std::fprintf(stderr, "%s\n", runner.message().c_str());
      return 2;
    }
    for (int f = 0; f < kFramesPerStop; ++f) {
      auto t0 = Clock::now();
      world.frame(in);
      std::printf("%.4f %s\n", ms_since(t0), op.c_str());
      next += period;
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

constexpr int kFramesPerMove = 12;  // a fifth of a second a view, still far quicker than a player

struct Control {
  Object* button = nullptr;
  const Binding* binding = nullptr;
  int to = 0;
};

// The first button from the topmost hit up: what a tap on `o`'s centre reaches.
bool reachable(const World& w, const Object& o) {
  for (const Object* h = w.hit(o.canvas_center()); h; h = h->parent())
    if (h->get<UiButton>()) return h == &o;
  return false;
}

void controls_under(Object& o, std::vector<Control>& out) {
  if (auto* b = o.get<UiButton>())
    for (const Binding& bind : b->onClick)
      if (bind.op && bind.op->name.starts_with("STAGE") && valid_view(bind.op->extra))
        out.push_back({&o, &bind, bind.op->extra});
  for (const auto& ch : o.children()) controls_under(*ch, out);
}

// One walk through the controls; prints "ms k" per frame, k the frame's number since the move.
// The controls' order, or shuffled with `seed` when it is not 0.
int walk_controls(const std::string& folder, unsigned seed) {
  std::unique_ptr<ScriptRunner> room = open_room(folder, 30);
  if (!room) return 2;
  ScriptRunner& runner = *room;
  World& world = *runner.engine().world;
  std::vector<Object*> strips = world.find_all("PanelRooms");
  if (strips.empty()) return 2;
  Object& strip = *strips[0];
  // The controls of each view that lead to another, from the scene.
  std::vector<std::vector<Control>> leads(kViewCount + 1);
  for (const auto& v : strip.children()) {
    int n = 0;
    if (std::sscanf(v->name().c_str(), "View%d", &n) == 1 && valid_view(n))
      controls_under(*v, leads[n]);
  }
  std::mt19937 rng(seed);
  if (seed != 0)
    for (auto& l : leads) std::shuffle(l.begin(), l.end(), rng);
  auto at = [&] {
    for (int n = 1; n <= kViewCount; ++n)
      if (strip.position() == view_position(n)) return n;
    return 0;
  };
  FrameInput in;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(in.dt));
  auto next = Clock::now();
  int taps = 0, direct = 0;
  // One move: the control tapped as a frame's input, then the frames of the stop.
  auto move = [&](const Control& c) {
    FrameInput first = in;
    if (reachable(world, *c.button)) {
      first.taps.push_back(c.button->canvas_center());
      ++taps;
    } else {
      c.binding->call();  // covered on screen: the move still counts, run as the tap would
      ++direct;
    }
    for (int f = 0; f < kFramesPerMove; ++f) {
      auto t0 = Clock::now();
      world.frame(f == 0 ? first : in);
      std::printf("%.4f %d\n", ms_since(t0), f);
      next += period;
      std::this_thread::sleep_until(next);
    }
  };
  // The shortest way through the controls from the current view to `to`.
  auto go_to = [&](int to) {
    for (int from = at(); from != to && from != 0; from = at()) {
      std::vector<int> prev(kViewCount + 1, -1);
      std::vector<int> queue{from};
      prev[from] = from;
      for (size_t i = 0; i < queue.size() && prev[to] < 0; ++i)
        for (const Control& c : leads[queue[i]])
          if (prev[c.to] < 0) prev[c.to] = queue[i], queue.push_back(c.to);
      if (prev[to] < 0) return false;
      int step = to;
      while (prev[step] != from) step = prev[step];
      for (const Control& c : leads[from])
        if (c.to == step) {
          move(c);
          break;
        }
    }
    return at() == to;
  };
  std::vector<bool> seen(kViewCount + 1, false);
  std::vector<int> path{1};
  runner.run("call MovesVesk.STAGE001\n", "walk");
  seen[1] = true;
  while (!path.empty()) {
    int v = path.back();
    if (at() != v && !go_to(v)) return 2;
    const Control* fresh = nullptr;
    for (const Control& c : leads[v])
      if (!seen[c.to]) {
        fresh = &c;
        break;
      }
    if (!fresh) {
      path.pop_back();
      continue;
    }
    seen[fresh->to] = true;
    move(*fresh);
    path.push_back(fresh->to);
  }
  std::fprintf(stderr, "%ld views, %d taps, %d moves run directly (control covered)\n",
               std::count(seen.begin(), seen.end(), true), taps, direct);
  return 0;
}

// Taps for a walk in the real window (scripts/bench_window_walk.sh): the room opened as the
// window opens it (its story and how-to up, closed by their buttons), then `count` moves
// through the controls on screen, each to a view not seen yet where the view has one (in a
// shuffled order, `seed`), else to any view its controls reach. Offscreen at the window's
// canvas, 36 frames a move (0.6 s at 60 a second, the window walk's pace); prints the canvas
// point of each tap, "x y", one a line.
int plan_taps(const std::string& folder, unsigned seed, int count) {
  Options o;
  o.scene = "veskroom1";
  o.store = folder + "/plan.sqlite";
  o.cache = folder;
  ScriptRunner runner(o, kContent);
  if (!runner.start() || runner.run("frames 30\n", "plan") != kScriptPassed) return 2;
  World& world = *runner.engine().world;
  FrameInput in;
  auto tap = [&](Vec2 at) {
    std::printf("%.1f %.1f\n", at.x, at.y);
    FrameInput first = in;
    first.taps.push_back(at);
    world.frame(first);
    for (int f = 1; f < 36; ++f) world.frame(in);
  };
  for (const char* name : {"StoryClose", "HowtoClose"}) {
    Object* o = world.find_active(name);
    if (!o) return 2;
    tap(o->canvas_center());
    for (int f = 0; f < 60; ++f) world.frame(in);
  }
  std::vector<Object*> strips = world.find_all("PanelRooms");
  if (strips.empty()) return 2;
  Object& strip = *strips[0];
  std::vector<std::vector<Control>> leads(kViewCount + 1);
  for (const auto& v : strip.children()) {
    int n = 0;
    if (std::sscanf(v->name().c_str(), "View%d", &n) == 1 && valid_view(n))
      controls_under(*v, leads[n]);
  }
  std::mt19937 rng(seed);
  std::vector<bool> seen(kViewCount + 1, false);
  for (int made = 0; made < count;) {
    int at = 0;
    for (int n = 1; n <= kViewCount && !at; ++n)
      if (strip.position() == view_position(n)) at = n;
    if (!at) return 2;
    seen[at] = true;
    std::vector<const Control*> open, fresh;
    for (const Control& c : leads[at])
      if (reachable(world, *c.button)) (seen[c.to] ? open : fresh).push_back(&c);
    std::vector<const Control*>& pick = fresh.empty() ? open : fresh;
    if (pick.empty()) return 2;
    const Control* c = pick[std::uniform_int_distribution<size_t>(0, pick.size() - 1)(rng)];
    tap(c->button->canvas_center());
    ++made;
  }
  return 0;
}

struct Walk {
  std::vector<double> frames;
  double slowest = 0;
  std::string slowest_at;
  double peak_mb = 0;
};

bool read_walk(const ChildRun& run, Walk& w) {
  if (run.exit_code != 0) return false;
  std::istringstream in(run.out);
  double ms;
  std::string op;
  while (in >> ms >> op) {
    w.frames.push_back(ms);
    if (ms > w.slowest) w.slowest = ms, w.slowest_at = op;
  }
  w.peak_mb = run.peak_rss_mb;
  return !w.frames.empty();
}

void BM_WalkAllViewsAndCloseups(benchmark::State& state) {
  TempFolder tmp("bench-walk");
  std::vector<double> peak, slowest, med, ratio, floor_mb;
  std::string worst_at;
  double worst = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWalks; ++i) {
      Walk w;
      ChildRun run =
          run_child({kBinaryDir + "/bench/bench_walk", "--walk", tmp.path()}, kHeadless, true);
      if (!read_walk(run, w)) {
        state.SkipWithError("a walk failed");
        return;
      }
      floor_mb.push_back(run_child({kBinaryDir + "/bench/bare_sdl"}, kHeadless).peak_rss_mb);
      double m = median(w.frames);
      peak.push_back(w.peak_mb);
      slowest.push_back(w.slowest);
      med.push_back(m);
      ratio.push_back(m > 0 ? w.slowest / m : 0);
      if (w.slowest > worst) worst = w.slowest, worst_at = w.slowest_at;
      state.counters["frames"] = static_cast<double>(w.frames.size());
    }
  }
  // Two figures: the peak memory beside the bare SDL program's, and the slowest frame beside
  // the median frame.
  report(state, median(peak), median(floor_mb));
  state.counters["slowest_ms"] = median(slowest);
  state.counters["median_frame_ms"] = median(med);
  state.counters["slowest_ratio"] = median(ratio);
  state.SetLabel("slowest frame after " + worst_at);
}
BENCHMARK(BM_WalkAllViewsAndCloseups)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The first frames after the moves of one walk through the controls.
bool read_moves(const ChildRun& run, std::vector<double>& firsts) {
  if (run.exit_code != 0) return false;
  std::istringstream in(run.out);
  double ms;
  int k;
  while (in >> ms >> k)
    if (k == 0) firsts.push_back(ms);
  return !firsts.empty();
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

void walk_by_controls(benchmark::State& state, const char* seed) {
  TempFolder tmp("bench-walk-controls");
  std::vector<double> firsts;
  for (auto _ : state) {
    ChildRun run = run_child(
        {kBinaryDir + "/bench/bench_walk", "--walk-controls", tmp.path(), seed}, kHeadless, true);
    if (!read_moves(run, firsts)) {
      state.SkipWithError("a walk failed");
      return;
    }
  }
  state.counters["moves"] = static_cast<double>(firsts.size());
  state.counters["worst_ms"] = max_of(firsts);
  state.counters["p95_ms"] = percentile(firsts, 0.95);
  state.counters["median_ms"] = median(firsts);
  report(state, percentile(firsts, 0.95), median(firsts));
}

void BM_WalkByControls(benchmark::State& state) { walk_by_controls(state, "0"); }
void BM_WalkByControlsShuffled(benchmark::State& state) { walk_by_controls(state, "15"); }
BENCHMARK(BM_WalkByControls)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkByControlsShuffled)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--walk") == 0) {
    set_log_quiet(true);
    return walk(argv[2]);
  }
  if (argc == 4 && std::strcmp(argv[1], "--walk-controls") == 0) {
    set_log_quiet(true);
    return walk_controls(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
  }
  if (argc == 5 && std::strcmp(argv[1], "--plan-taps") == 0) {
    set_log_quiet(true);
    return plan_taps(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                     std::atoi(argv[4]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
