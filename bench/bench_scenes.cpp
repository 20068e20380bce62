// Each scene's load, offscreen at 1080x2340 in a running engine: the scene file read and
// built, its components woken and its first frame run and drawn, so the consent screen pays
// for filling its list with all 249 flags and every scene for the pictures on its first
// screen (goal: under 100 ms each). The floor beside it is what no load can skip: reading
// the scene file and SDL clearing and presenting one 1080x2340 frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "figures.h"
#include "tools/runner.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kRuns = 9;

void BM_SceneLoad(benchmark::State& state, const char* scene) {
  TempFolder tmp("bench-scenes");
  Options o;
  o.scene = scene;
  o.draw_all = true;
  o.store = tmp.file("store.sqlite");
  o.cache = tmp.path();
  std::vector<double> load, first_frame, total, floors;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      ScriptRunner runner(o, kContent);
      auto t0 = Clock::now();
      if (!runner.start()) {
        state.SkipWithError("the scene did not load");
        return;
      }
      double loaded = ms_since(t0);
      if (runner.run("frames 1\n", "first frame") != kScriptPassed) {
        state.SkipWithError("the first frame failed");
        return;
      }
      double all = ms_since(t0);
      load.push_back(loaded);
      first_frame.push_back(all - loaded);
      total.push_back(all);
      floors.push_back(scene_floor_ms(kContent + "/scenes/" + scene + ".scene"));
    }
  }
  report(state, median(total), median(floors));
  state.counters["load_ms"] = median(load);
  state.counters["first_frame_ms"] = median(first_frame);
}
BENCHMARK_CAPTURE(BM_SceneLoad, splash, "splash")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, gdpr, "gdpr")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, vesktitle, "vesktitle")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, veskroom1, "veskroom1")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, veskending1, "veskending1")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, veskending2, "veskending2")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
