// Saving and loading the progress flags: a menu save is one frame's work, so all 256 writes and
// their commit must fit well inside a frame (goal: under 1 ms); a continue's load-all under
// 0.5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/flags.h"
#include "core/vesk_flag_manager.h"
#include "platform/store.h"
#include "platform/store_sqlite.h"
#include "platform/world.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A world holding the progress store, over a store file in a fresh folder under /tmp.
class BenchSave {
 public:
  BenchSave() {
    std::string pattern = (fs::temp_directory_path() / "vesk-bench-spine-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    store = open_store(folder_ + "/store.sqlite");
    world = std::make_unique<World>(Services{.store = store.get()});
    flags = &world->create_object("FlagStore").add<veskFlagManager>();
  }
  ~BenchSave() {
    world.reset();
    store.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::unique_ptr<Store> store;
  std::unique_ptr<World> world;
  veskFlagManager* flags = nullptr;

 private:
  std::string folder_;
};

void BM_SaveProgressWithCommit(benchmark::State& state) {
  BenchSave bench;
  bool on = false;
  for (auto _ : state) {
    on = !on;  // every round changes every value, so the commit writes them all
    bench.flags->flags.fill(on);
    save_progress(*bench.world);
    if (!bench.store->commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * kProgressFlagCount);
}
BENCHMARK(BM_SaveProgressWithCommit)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  BenchSave bench;
  for (int i = 0; i < kProgressFlagCount; i += 3) bench.flags->flags[i] = true;
  save_progress(*bench.world);
  bench.store->commit();
  for (auto _ : state) {
    bench.flags->ResetFlags();
    load_progress(*bench.world);
    benchmark::DoNotOptimize(bench.flags->flags.data());
  }
  state.SetItemsProcessed(state.iterations() * kProgressFlagCount);
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
