// A whole walkthrough replayed by the offscreen runner, from a fresh store: the game's own
// replays to each ending (tests/replays/ending1.vsk and ending2.vsk) where they exist, else
// bench/data/walkthrough.vsk. The figure is the wall time of the run, engine start included,
// beside the game time it covers (real time for a player); goal: at least 50 times faster,
// a ratio of at most 0.02. Frames are drawn only where the script looks, as in CI.
//
// BM_PlayMemory: the same replays with every frame drawn (`--draw-all`), each a fresh process
// at a phone's screen size, for its peak resident memory; goal: 120 MB at every size. The floor
// is the bare SDL program (bench/floors/bare_sdl.cpp) drawing one frame at the same size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/log.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "figures.h"
#include "tools/runner.h"

namespace {
using namespace vesk;
using namespace vesk::figures;

constexpr int kRuns = 5;

// The options a script's first line asks for ("#! --scene NAME ..."), over the defaults.
bool script_options(const std::string& text, Options& o) {
  if (!text.starts_with("#!")) return true;
  std::istringstream line(text.substr(2, text.find('\n') - 2));
  std::vector<std::string> words{"vesk"};
  for (std::string w; line >> w;) words.push_back(w);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  std::string error;
  return parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
}

void BM_Replay(benchmark::State& state, const std::string& file) {
  const std::string text = read_text(file);
  std::vector<double> wall, game;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      TempFolder tmp("bench-replay");
      Options o;
      if (!script_options(text, o)) {
        state.SkipWithError("the script's options do not parse");
        return;
      }
      o.store = tmp.file("store.sqlite");
      o.cache = tmp.path();
      std::string content = o.content.empty() ? kContent : o.content;
      auto t0 = Clock::now();
      ScriptRunner runner(o, content);
      if (!runner.start() || runner.run(text, file) != kScriptPassed) {
        state.SkipWithError(("the replay failed: " + runner.message()).c_str());
        return;
      }
      wall.push_back(ms_since(t0));
      game.push_back(runner.engine().world->time() * 1000);
    }
  }
  report(state, median(wall), median(game));
  state.counters["times_faster"] = median(game) / median(wall);
}

constexpr int kMemoryRuns = 3;

void BM_PlayMemory(benchmark::State& state, const std::string& file, int w, int h) {
  std::vector<double> peak, floor_mb;
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  for (auto _ : state) {
    for (int i = 0; i < kMemoryRuns; ++i) {
      TempFolder tmp("bench-play-memory");
      ChildRun run = run_child({kBinaryDir + "/vesk", "--script", file, "--draw-all", "--screen",
                                size, "--store", tmp.file("store.sqlite"), "--cache", tmp.path()},
                               kHeadless);
      if (run.exit_code != 0) {
        state.SkipWithError("the replay failed");
        return;
      }
      peak.push_back(run.peak_rss_mb);
      floor_mb.push_back(
          run_child({kBinaryDir + "/bench/bare_sdl", std::to_string(w), std::to_string(h)},
                    kHeadless)
              .peak_rss_mb);
    }
  }
  report(state, median(peak), median(floor_mb));
  state.counters["peak_max_mb"] = max_of(peak);
}

}  // namespace

int main(int argc, char** argv) {
  set_log_quiet(true);
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const char* name : {"ending1", "ending2"}) {
    std::string f = kSourceDir + "/tests/replays/" + name + ".vsk";
    if (fs::exists(f)) files.push_back(f);
  }
  if (files.empty()) files.push_back(kSourceDir + "/bench/data/walkthrough.vsk");
  for (const std::string& f : files)
    benchmark::RegisterBenchmark(("BM_Replay/" + fs::path(f).stem().string()).c_str(),
                                 [f](benchmark::State& s) { BM_Replay(s, f); })
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
  struct Size {
    int w, h;
  };
  for (const std::string& f : files)
    for (Size z : {Size{720, 1280}, Size{1080, 2340}, Size{1440, 3120}})
      benchmark::RegisterBenchmark(("BM_PlayMemory/" + fs::path(f).stem().string() + "/" +
                                    std::to_string(z.w) + "/" + std::to_string(z.h))
                                       .c_str(),
                                   [f, z](benchmark::State& s) { BM_PlayMemory(s, f, z.w, z.h); })
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
