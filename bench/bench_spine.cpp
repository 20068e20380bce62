// Saving and loading the progress flags: a menu save is one frame's work, so all 256 writes and
// their commit must fit well inside a frame (goal: under 1 ms), beside SQLite alone doing the
// same writes; a continue's load-all under 0.5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include "backends/sqlite/store_sqlite.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "figures.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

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

// The floor under a save: SQLite alone writing 256 integers under their keys in one
// transaction, with the same table, statement, journal mode and durability as the game's store.
double bare_sqlite_save_ms(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
  sqlite3_exec(
      db,
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(
      db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2", -1,
      &put, nullptr);
  std::vector<double> times;
  for (int round = 0; round < 21; ++round) {
    auto t0 = figures::Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kProgressFlagCount; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "veskflag%03d", i);
      sqlite3_bind_text(put, 1, key, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(put, 2, round % 2);
      sqlite3_step(put);
      sqlite3_reset(put);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    times.push_back(figures::ms_since(t0));
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
  return figures::median(times);
}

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
  figures::TempFolder bare("bench-bare-sqlite");
  state.counters["floor"] = bare_sqlite_save_ms(bare.file("bare.sqlite"));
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
