// A room view's picture three ways, at the width a 1080x2340 screen draws it: rasterized in
// bands on the workers (as on a first visit before any raster was kept), rasterized and kept
// (each band deflated and the entry written, the first visit with the raster cache on), and
// read back from the kept entry (a visit in any later run). Thread CPU of the caller is not the
// figure here, the workers do most of the work: wall time, median of the repetitions. The
// floor of the read-back is reading the entry's file bytes alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/sdl/raster_store.h"
#include "backends/sdl/svg_raster.h"
#include "engine/files.h"
#include "figures.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kWidth = 1080;

struct View {
  std::string svg;
  int w = 0, h = 0;
};

View room_view() {
  View v;
  read_file(kContent + "/art/room/view_001.svg", v.svg);
  if (!svg_size(v.svg, v.w, v.h)) v.w = v.h = 0;
  return v;
}

void BM_ViewRasterized(benchmark::State& state) {
  View v = room_view();
  SvgRasterizer r(SvgRasterizer::default_threads());
  for (auto _ : state) {
    Raster out = r.finish(r.start(v.svg, v.w, v.h, kWidth));
    if (out.w == 0) state.SkipWithError("the view did not rasterize");
    r.recycle(std::move(out.argb));
  }
}
BENCHMARK(BM_ViewRasterized)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewRasterizedAndKept(benchmark::State& state) {
  View v = room_view();
  TempFolder tmp("bench-raster-store");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(tmp.file("rasters"));
    auto store = std::make_shared<RasterStore>(tmp.file("rasters"), size_t{64} << 20);
    SvgRasterizer r(SvgRasterizer::default_threads());
    r.set_store(store);
    state.ResumeTiming();
    Raster out = r.finish(r.start(v.svg, v.w, v.h, kWidth));
    if (out.w == 0) state.SkipWithError("the view did not rasterize");
    state.PauseTiming();
    state.counters["entry_kb"] = static_cast<double>(store->stored_bytes()) / 1024;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewRasterizedAndKept)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewReadBack(benchmark::State& state) {
  View v = room_view();
  TempFolder tmp("bench-raster-store");
  auto store = std::make_shared<RasterStore>(tmp.file("rasters"), size_t{64} << 20);
  SvgRasterizer r(SvgRasterizer::default_threads());
  r.set_store(store);
  r.finish(r.start(v.svg, v.w, v.h, kWidth));  // writes the entry
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(tmp.file("rasters")))
    file = e.path().string();
  std::vector<double> floor;
  for (auto _ : state) {
    Raster out = r.finish(r.start(v.svg, v.w, v.h, kWidth));
    if (out.w == 0) state.SkipWithError("the view did not read back");
    r.recycle(std::move(out.argb));
    state.PauseTiming();
    auto t0 = Clock::now();
    std::string bytes = read_text(file);
    benchmark::DoNotOptimize(bytes.data());
    floor.push_back(ms_since(t0));
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = median(floor);
}
BENCHMARK(BM_ViewReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
