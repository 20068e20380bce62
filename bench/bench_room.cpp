// The room scene's every-frame work, in a mid-game state where every flag-driven check writes.
// BM_RoomPolling is the goal: every live component's every-frame call, under 20 µs per frame
// and no allocation. BM_RoomFrame is a whole frame without drawing beside it, which adds the
// engine's own walk over the scene's components.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

#include "alloc_counter.h"

namespace {
using namespace vesk;

// Items held, used up and in their second forms, every sequence and lock flag set.
void mid_game(World& w) {
  veskFlagManager* m = veskFlagManager::Instance(w);
  if (!m) return;
  for (int item = 1; item <= 10; ++item) m->flags[flag_obtained(item)] = true;
  for (int f : {kFlagUsedUp1, kFlagUsedUp5, kFlagUsedUp6, kFlagUsedUp8, kFlagItem1SecondForm,
                kFlagItem10SecondForm, kFlagLock3Open, kFlagIdou07Visited, kFlagSequence2Started,
                kFlagSequence3Started, kFlagItem8Used, kFlagItem1SecondFormUsed})
    m->flags[f] = true;
}

void collect(Object& o, std::vector<Component*>& out) {
  for (auto& c : o.components())
    if (c->live()) out.push_back(c.get());
  for (auto& child : o.children()) collect(*child, out);
}

struct Room {
  std::unique_ptr<Audio> audio = make_silent_audio(VESK_SOURCE_DIR "/content");
  SceneLibrary library{VESK_SOURCE_DIR "/content", nullptr, audio.get()};
  World world{Services{.audio = audio.get(), .scenes = &library}};
  bool ok = false;
  Room() {
    set_log_quiet(true);  // the room's pictures need a renderer this run does not have
    ok = world.load_scene_now("veskroom1");
    set_log_quiet(false);
    mid_game(world);
    FrameInput in;
    for (int i = 0; i < 10; ++i) world.frame(in);  // starts done, steady state
  }
};

void BM_RoomPolling(benchmark::State& state) {
  Room room;
  if (!room.ok) state.SkipWithError("veskroom1 did not load");
  std::vector<Component*> live;
  for (auto& root : room.world.roots()) collect(*root, live);
  const long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    for (Component* c : live) c->on_update();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
  state.counters["components"] = static_cast<double>(live.size());
}
BENCHMARK(BM_RoomPolling)->Unit(benchmark::kMicrosecond);

void BM_RoomFrame(benchmark::State& state) {
  Room room;
  if (!room.ok) state.SkipWithError("veskroom1 did not load");
  FrameInput in;
  const long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    room.world.frame(in);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
