// One frame of a scene with 300 objects, 30 live UI elements and 10 labels, drawing into a
// renderer that does nothing: the engine's own cost per frame, and its heap allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/reflect.h"
#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

#include "alloc_counter.h"

namespace {
using namespace vesk;

// The renderer of a real screen's size whose pictures are 100 px square, drawing nothing.
NullGfx make_null_gfx() {
  NullGfx g;
  g.screen = {1080, 2340};
  g.picture_extent = {100, 100};
  return g;
}

void build(World& w) {
  // 300 objects: a strip of 260 panels mostly off screen and inactive, plus 40 live UI ones.
  Object& strip = w.create_object("PanelRooms");
  for (int i = 0; i < 260; ++i) {
    Object& p = w.create_object("Panel" + std::to_string(i), &strip);
    p.set_position({2500.0f * static_cast<float>(i), 0, 0});
    p.set_active(i < 3);
  }
  Object& ui = w.create_object("Canvas");
  for (int i = 0; i < 30; ++i) {
    Object& o = w.create_object("Element" + std::to_string(i), &ui);
    o.set_position(
        {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 200 - 500, 0});
    o.set_size({180, 180});
    o.add<UiImage>();
    if (i % 3 == 0) o.add<UiButton>();
  }
  for (int i = 0; i < 10; ++i) {
    Object& o = w.create_object("Label" + std::to_string(i), &ui);
    o.set_size({600, 80});
    o.add<UiLabel>().set_text("A label of some length");
  }
}

void BM_SceneFrame(benchmark::State& state) {
  NullGfx gfx = make_null_gfx();
  World w{Services{.gfx = &gfx}};
  build(w);
  FrameInput in;
  for (int i = 0; i < 10; ++i) w.frame(in);  // reach steady state
  long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    w.frame(in);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
  state.counters["draws_per_frame"] =
      static_cast<double>(gfx.draws) / static_cast<double>(frames + 10);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
