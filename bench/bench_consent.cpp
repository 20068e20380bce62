// The consent screen's start: the scene loads, the picker fills its list with all 249 flags
// and the first frame is drawn, offscreen at 1080x2340 (goal: under 60 ms). Flags are decoded
// only when drawn, so the start pays for one; opening the list pays for one page of them.
// Beside the start, the floor every scene load has: reading the file and one bare frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "backends/sdl/gfx_sdl.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "figures.h"

namespace {
using namespace vesk;

const std::string kContent = std::string(VESK_SOURCE_DIR) + "/content";

// What the splash leaves behind: a graphics service whose fonts are open. The flags are new.
struct Run {
  Run()
      : gfx(make_surface_gfx(1080, 2340, kContent)),
        audio(make_silent_audio(kContent)),
        scenes(kContent, gfx.get(), audio.get()),
        world(Services{.gfx = gfx.get(), .audio = audio.get(), .scenes = &scenes}) {
    std::vector<TextVertex> warm;
    gfx->layout_text("VESK", TextStyle{}, 500, 100, warm);
  }
  std::unique_ptr<Gfx> gfx;
  std::unique_ptr<Audio> audio;
  SceneLibrary scenes;
  World world;
};

void BM_ConsentStart(benchmark::State& state) {
  std::vector<double> floors;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>();
    state.ResumeTiming();
    if (!run->world.load_scene_now("gdpr")) state.SkipWithError("the consent scene did not load");
    run->world.frame(FrameInput{});
    state.PauseTiming();
    auto* list = run->world.find<UiDropdown>();
    if (!list || list->option_list().size() != 249) state.SkipWithError("the list is not full");
    run.reset();
    floors.push_back(figures::scene_floor_ms(kContent + "/scenes/gdpr.scene"));
    state.ResumeTiming();
  }
  state.counters["floor"] = figures::median(floors);
}
BENCHMARK(BM_ConsentStart)->Unit(benchmark::kMillisecond);

// The frame that opens the list on the page of the chosen country: 15 flags decoded.
void BM_ConsentListOpens(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>();
    run->world.load_scene_now("gdpr");
    run->world.frame(FrameInput{});
    auto* list = run->world.find<UiDropdown>();
    if (!list) state.SkipWithError("no list");
    list->set_value(58);
    list->open();
    state.ResumeTiming();
    run->world.frame(FrameInput{});
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ConsentListOpens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
