// The frame that shares the screen: reading the drawn 1080x2340 frame, encoding it as the
// shared picture (RGB, deflate level 1, rows unfiltered) and writing it over the cache file.
// Goal: under 30 ms. The sub filter and the plain RGBA encoder at the default level are there
// for comparison. Beside them, the floor: reading the frame back and writing the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "engine/services/gfx.h"
#include "figures.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A phone's screen drawn in memory with the title's room, and a cache folder under /tmp.
class BenchScreen {
 public:
  BenchScreen() {
    std::string pattern = (fs::temp_directory_path() / "vesk-bench-share-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    DeviceOptions d;
    d.cache_folder = folder_;
    device = make_offscreen_device(d);
    gfx = make_surface_gfx(1080, 2340, VESK_SOURCE_DIR "/content");
    Picture room = gfx->load_picture("art/title_room.svg");
    Picture logo = gfx->load_picture("art/splash_logo.svg");
    gfx->begin_frame();
    gfx->draw_picture(room, Rect{0, 0, kCanvasWidth, kCanvasHeight}, 0, Color{}, 1);
    gfx->draw_picture(logo, Rect{340, 300, 400, 400}, 12, Color{}, 1);
    gfx->draw_rect(Rect{230, 1400, 620, 160}, Color{0.25f, 0.5f, 0.75f, 1}, 0);
    gfx->end_frame();
    path = folder_ + "/shared img.png";
  }
  ~BenchScreen() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::unique_ptr<Gfx> gfx;
  std::unique_ptr<OffscreenDevice> device;
  std::string path;

 private:
  std::string folder_;
};

void share_frame(benchmark::State& state, const PngOptions& options) {
  BenchScreen screen;
  size_t bytes = 0;
  for (auto _ : state) {
    Image shot;
    if (!screen.gfx->read_screen(shot)) state.SkipWithError("cannot read the screen");
    std::vector<uint8_t> png;
    if (!encode_png(shot, options, png)) state.SkipWithError("cannot encode");
    if (!screen.device->write_file(screen.path, png)) state.SkipWithError("cannot write");
    bytes = png.size();
  }
  state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
  // The floor no share can go under: reading the frame back and writing a file that size.
  std::vector<uint8_t> same(bytes);
  std::vector<double> floors;
  for (int i = 0; i < 15; ++i) {
    auto t0 = figures::Clock::now();
    Image shot;
    screen.gfx->read_screen(shot);
    screen.device->write_file(screen.path, same);
    floors.push_back(figures::ms_since(t0));
  }
  state.counters["floor"] = figures::median(floors);
}

void BM_ShareCaptureFastRgb(benchmark::State& state) { share_frame(state, kPngFastRgb); }
BENCHMARK(BM_ShareCaptureFastRgb)->Unit(benchmark::kMillisecond);

void BM_ShareCaptureSubFilter(benchmark::State& state) {
  share_frame(state, PngOptions{false, 1, PngFilter::Sub});
}
BENCHMARK(BM_ShareCaptureSubFilter)->Unit(benchmark::kMillisecond);

void BM_ShareCaptureDefaultRgba(benchmark::State& state) { share_frame(state, PngOptions{}); }
BENCHMARK(BM_ShareCaptureDefaultRgba)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
