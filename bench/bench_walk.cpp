// Walking the whole room in one run: every view 1 to 210 and then every close-up, one after
// another through MovesVesk's STAGEnnn and ITEMa_b operations, each shown for six frames
// started at 60 a second, offscreen at 1080x2340 with every frame drawn. Goals: the run's peak
// resident memory under 150 MB, and no frame slower than 3 times the run's median frame (a view
// change must not stall on decoding its pictures). The floor beside the memory is the bare SDL
// program's.
//
// Each walk is a fresh process (this program again, with --walk), so its peak memory is its
// own; it prints one line per frame and the parent reads them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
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

// One walk; prints "ms step" per frame, the step being the operation just called.
int walk(const std::string& folder) {
  Options o;
  o.scene = "veskroom1";
  o.draw_all = true;
  o.offline = true;
  o.store = folder + "/store.sqlite";
  o.cache = folder;
  ScriptRunner runner(o, kContent);
  std::string opening = "flag " + std::to_string(kFlagStoryClosed) + " 1\nflag " +
                        std::to_string(kFlagHowtoplayClosed) + " 1\nframes 1\n";
  if (!runner.start() || runner.run(opening, "walk") != kScriptPassed) {
    std::fprintf(stderr, "the room did not start: %s\n", runner.message().c_str());
    return 2;
  }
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--walk") == 0) {
    set_log_quiet(true);
    return walk(argv[2]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
