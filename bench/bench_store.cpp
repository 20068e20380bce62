// The store's frame cost: the end-of-frame commit and the reads game code makes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sqlite/store_sqlite.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A store file in a fresh folder under /tmp, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "vesk-bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    store = open_store(folder_ + "/store.sqlite");
    for (int i = 0; i < 256; ++i)
      keys.push_back("room" + std::to_string(i % 8) + ".object." + std::to_string(i));
  }
  ~BenchStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::unique_ptr<Store> store;
  std::vector<std::string> keys;

 private:
  std::string folder_;
};

// One frame that saves 256 keys: the sets and the single commit.
void BM_Commit256Writes(benchmark::State& state) {
  BenchStore bench;
  int64_t round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : bench.keys) bench.store->set(key, round);
    if (!bench.store->commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.keys.size()));
}
BENCHMARK(BM_Commit256Writes)->Unit(benchmark::kMicrosecond);

// 256 reads of committed keys, nothing pending.
void BM_Get256(benchmark::State& state) {
  BenchStore bench;
  for (const std::string& key : bench.keys) bench.store->set(key, 7);
  bench.store->commit();
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& key : bench.keys) sum += bench.store->get(key);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.keys.size()));
}
BENCHMARK(BM_Get256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
