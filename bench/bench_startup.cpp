// Cold start, whole process, offscreen: from spawning `vesk` to its exit right after the
// splash's first frame is drawn, beside a bare SDL program that starts video and audio and
// draws one 1080x2340 frame (goal: at most 3 times the floor), and the game's peak resident
// memory by then (goal: under 60 MB). Runs of the two alternate, so a busy moment on the
// machine falls on both.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "figures.h"

namespace {
using namespace vesk::figures;

constexpr int kRuns = 15;

void BM_ColdStartToSplashFrame(benchmark::State& state) {
  TempFolder tmp("bench-start");
  const std::string script = tmp.file("first_frame.vsk");
  write_text(script, "frames 1\n");
  const std::vector<std::string> game = {
      kBinaryDir + "/vesk", "--script", script,    "--draw-all", "--store",
      tmp.file("s.sqlite"), "--cache",  tmp.path()};
  const std::vector<std::string> bare = {kBinaryDir + "/bench/bare_sdl"};
  std::vector<double> game_ms, bare_ms, game_mb, bare_mb;
  for (auto _ : state) {
    run_child(game, kHeadless);  // the first run fills the page cache for both
    run_child(bare, kHeadless);
    for (int i = 0; i < kRuns; ++i) {
      ChildRun g = run_child(game, kHeadless);
      ChildRun b = run_child(bare, kHeadless);
      if (g.exit_code != 0 || b.exit_code != 0) {
        state.SkipWithError("a start-up run failed");
        return;
      }
      game_ms.push_back(g.wall_ms);
      bare_ms.push_back(b.wall_ms);
      game_mb.push_back(g.peak_rss_mb);
      bare_mb.push_back(b.peak_rss_mb);
    }
  }
  report(state, median(game_ms), median(bare_ms));
  state.counters["peak_rss_mb"] = median(game_mb);
  state.counters["floor_rss_mb"] = median(bare_mb);
}
BENCHMARK(BM_ColdStartToSplashFrame)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
