// Resident memory of the room under 300 window resizes, offscreen in the software renderer
// (gfx_set_screen_size stands in for the window: every label lays out again at its new pixel
// size and every picture is drawn at the new scale, as in a resized window). The figure: the
// process's resident memory after the resizes (malloc_trim first, so freed heap is not
// counted), against the same taken after the room's first frames (goal: at most 1.2 times).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "figures.h"
#include "game/core/flags.h"
#include "tools/runner.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kResizes = 300;

double resident_mb() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_RoomResizes(benchmark::State& state) {
  TempFolder tmp("bench-resize");
  Options o;
  o.scene = "veskroom1";
  o.draw_all = true;
  o.offline = true;
  o.screen = {1080, 2340};
  o.store = tmp.file("store.sqlite");
  o.cache = tmp.path();
  ScriptRunner runner(o, kContent);
  std::string ready = "flag " + std::to_string(kFlagStoryClosed) + " 1\nflag " +
                      std::to_string(kFlagHowtoplayClosed) + " 1\nframes 1\n" +
                      "call MovesWindowVesk.MenuOpen\nwait 1.5\n";
  if (!runner.start() || runner.run(ready, "room") != kScriptPassed) {
    state.SkipWithError(("the room did not get ready: " + runner.message()).c_str());
    return;
  }
  Engine& engine = runner.engine();
  World& world = *engine.world;
  double before = 0, after = 0;
  for (auto _ : state) {
    // A few sizes first, so both figures count the caches a window meets in any case.
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> width(360, 1080);
    auto resize = [&] {
      int w = width(rng);
      gfx_set_screen_size(*engine.gfx, w, w * 13 / 6);
      world.frame({});
    };
    for (int i = 0; i < 10; ++i) resize();
    before = resident_mb();
    for (int i = 0; i < kResizes; ++i) resize();
    after = resident_mb();
  }
  report(state, after, before);
  state.counters["resizes"] = kResizes;
}
BENCHMARK(BM_RoomResizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
