// A 200-character label being revealed by a TextFader: one frame's fader step and the mesh
// rebuild it causes (layout, then the limiter and the fader), with the real text layout and
// with the engine's placeholder quads alone; and the heap allocations per frame once the
// shared scratch buffers have grown (goal: under 20 us and no allocation).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/gfx.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/text/text_fader.h"

#include "alloc_counter.h"

namespace {
using namespace vesk;

std::string two_hundred_characters() {
  const std::string line = "The key is under the blue vase. ";  // 32 characters
  std::string s;
  while (s.size() < 200) s += line;
  s.resize(200);
  s.back() = '.';  // a text that ends in a space would leave the fader idle at the end
  return s;
}

void run(benchmark::State& state, Gfx* gfx) {
  World w{Services{.gfx = gfx}};
  Object& o = w.create_object("Story");
  o.set_size({1000, 900});
  UiLabel& label = o.add<UiLabel>();
  label.fontSize = 40;
  label.set_text(two_hundred_characters());
  TextFader& fader = o.add<TextFader>();
  w.frame(FrameInput{});  // start, and the frame time the steps below read
  // Half-way through, where the limiter keeps about 100 quads and drops the rest.
  for (int i = 0; i < 600; ++i) fader.on_update();
  label.mesh();
  const long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    fader.on_update();
    if (!fader.enabled()) fader.set_enabled(true);  // finished: start over
    benchmark::DoNotOptimize(label.mesh().data());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
  state.counters["quads"] = static_cast<double>(label.mesh().size() / 4);
}

void BM_FadedLabelWithLayout(benchmark::State& state) {
  auto gfx = make_surface_gfx(1080, 2340, "");
  run(state, gfx.get());
}
BENCHMARK(BM_FadedLabelWithLayout)->Unit(benchmark::kMicrosecond);

// No renderer: the label's placeholder quads, so the time is the two modifiers and the step.
void BM_FadedLabelModifiersOnly(benchmark::State& state) { run(state, nullptr); }
BENCHMARK(BM_FadedLabelModifiersOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
