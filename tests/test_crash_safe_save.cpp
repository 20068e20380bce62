// The kill harness: the game saves in a loop offscreen and is killed with SIGKILL at random
// moments, again and again on the same store. After every kill the store must hold exactly one
// whole save (all 256 keys of one and the same save), no save the game had committed may be
// lost, and the game must continue from it.
//
// Short form here (50 kills); the long form is the same test with more kills:
//   VESK_KILLS=2000 build/tests/vesk_tests --gtest_filter='CrashSafeSave.*'
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::TempFolder;

constexpr int kFlags = 256;
constexpr int kSavesPerRun = 200;
using Pattern = std::bitset<kFlags>;

// What save number g writes. The first half flips every key from one save to the next, so any
// mix of a save with the one before it shows in those keys; the second half is random per save,
// which tells the saves apart.
Pattern pattern_of(int64_t g) {
  Pattern p;
  if (g == 0) return p;  // before the first save: nothing stored, everything reads false
  std::mt19937_64 half(0x5eed);
  std::mt19937_64 own(static_cast<uint64_t>(g) * 0x9E3779B97F4A7C15ull);
  for (int i = 0; i < kFlags / 2; ++i) p[i] = ((half() & 1) != 0) != (g % 2 == 1);
  for (int i = kFlags / 2; i < kFlags; ++i) p[i] = (own() & 1) != 0;
  return p;
}

std::string key_of(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "veskflag%03d", i);
  return buf;
}

// One run of the saver: saves first+1 .. first+kSavesPerRun, each marked in the trace.
std::string saver_script(int64_t first) {
  std::string s;
  for (int64_t g = first + 1; g <= first + kSavesPerRun; ++g) {
    const Pattern p = pattern_of(g);
    s += "mark gen " + std::to_string(g) + "\n";
    for (int i = 0; i < kFlags; ++i) s += "flag " + std::to_string(i) + (p[i] ? " 1\n" : " 0\n");
    s += "call MovesVesk.Save\nframes 1\n";
  }
  return s;
}

// The title's continue with the stored save: every flag as the save has it.
std::string continue_script(const Pattern& p) {
  std::string s = "wait 3\nframes 1\ntap ContinueButton\n";
  for (int i = 0; i < kFlags; ++i)
    s += "expect flag " + std::to_string(i) + (p[i] ? " 1\n" : " 0\n");
  return s;
}

// The last save whose commit reached the trace: the `mark` before the last store_commit. A
// trace cut off by the kill ends in a partial line, which is ignored.
std::optional<int64_t> last_committed(const std::string& trace) {
  std::optional<int64_t> marked, committed;
  size_t at = 0;
  while (true) {
    const size_t end = trace.find('\n', at);
    if (end == std::string::npos) break;
    const std::string_view line(trace.data() + at, end - at);
    at = end + 1;
    if (line.find("\"ev\":\"store_commit\"") != std::string_view::npos) {
      committed = marked;
    } else if (size_t m = line.find("\"text\":\"gen "); m != std::string_view::npos) {
      marked = std::strtoll(line.data() + m + 12, nullptr, 10);
    }
  }
  return committed;
}

// Every row of the store, read from a copy of the files as the kill left them.
std::map<std::string, int64_t> read_rows(const std::string& path, std::string* error) {
  std::map<std::string, int64_t> rows;
  if (!fs::exists(path)) return rows;  // killed before the file was made
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
        sqlite3_column_int64(stmt, 1);
  // A store killed while it was being created may not have its table yet: that is no save.
  if (rc != SQLITE_OK && std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos)
    *error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

void copy_if_there(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::remove(to, ec);
  if (fs::exists(from)) fs::copy_file(from, to, ec);
}

uintmax_t size_of(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<uintmax_t>(st.st_size) : 0;
}

struct Figures {
  int kills = 0;             // runs ended by SIGKILL
  int before_first = 0;      // of them, before this run committed anything
  int newer_than_trace = 0;  // the store held a commit the trace had not shown yet
  int finished = 0;          // runs that saved to the end before the kill came
  int torn = 0;              // a mix of saves, or not all 256 keys
  int lost = 0;              // a commit the trace showed is not in the store
  int not_continued = 0;     // the title's continue did not bring the save back
};

class CrashSafeSave : public ::testing::Test {
 protected:
  std::string store() const { return dir_.file("store.sqlite"); }
  std::string output() const { return dir_.file("output.txt"); }

  // One run of the saver, killed at a random moment; then the checks.
  void kill_once(std::mt19937_64& rng, Figures& f) {
    const std::string script = dir_.file("saver.vsk"), trace = dir_.file("trace.jsonl");
    std::ofstream(script) << saver_script(next_);
    // Where to kill: after a random share of the run's trace (about 21 kB a save) and then a
    // random part of one save's time, so every step of a save gets its share of kills; one run
    // in ten is killed while it starts up, opening what the last kill left.
    const uintmax_t bytes = rng() % 10 == 0 ? 0 : rng() % (kSavesPerRun * 20000);
    const auto extra = std::chrono::microseconds(rng() % 1500);
    fs::remove(trace);
    {
      ChildProcess saver(
          {VESK_BINARY, "--script", script, "--content", VESK_SOURCE_DIR "/tests/data/content",
           "--scene", "reliability_save", "--screen", "64x64", "--store", store(), "--cache",
           dir_.file("cache"), "--trace", trace},
          output());
      ASSERT_TRUE(saver.started());
      while (!saver.ended() && size_of(trace) < bytes) {
      }
      // A busy wait, not a sleep: the kill must land at any point of a save, not at the next
      // scheduler tick.
      const auto until = std::chrono::steady_clock::now() + extra;
      while (!saver.ended() && std::chrono::steady_clock::now() < until) {
      }
      saver.kill_now();
      const int status = saver.wait();
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++f.kills;
      } else {
        ++f.finished;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saver failed:\n"
                                                                   << test::read_text(output());
      }
    }
    const std::optional<int64_t> traced = last_committed(test::read_text(trace));
    if (!traced) ++f.before_first;
    // The trace lags the store by at most one save: the next save's writes flush the buffer
    // holding the last commit's line before that save commits.
    const int64_t lower = traced.value_or(saved_);
    const int64_t upper = traced ? *traced + 1 : next_ + 1;

    for (const char* suffix : {"", "-wal", "-shm"})
      copy_if_there(store() + suffix, dir_.file("snapshot.sqlite") + suffix);
    std::string error;
    const std::map<std::string, int64_t> rows = read_rows(dir_.file("snapshot.sqlite"), &error);
    ASSERT_EQ(error, "") << "the store cannot be read after a kill";

    std::optional<int64_t> found;
    for (int64_t g : {lower, upper}) {
      const Pattern p = pattern_of(g);
      bool same = rows.size() == (g == 0 ? 0u : static_cast<size_t>(kFlags));
      for (int i = 0; same && i < kFlags; ++i) {
        auto it = rows.find(key_of(i));
        same = (g == 0 && it == rows.end()) || (it != rows.end() && it->second == p[i]);
      }
      if (same) found = g;
    }
    if (!found) {
      bool older = false;
      for (int64_t g = lower - 1; g > lower - kSavesPerRun && g > 0 && !older; --g) {
        bool same = rows.size() == kFlags;
        const Pattern p = pattern_of(g);
        for (int i = 0; same && i < kFlags; ++i) {
          auto it = rows.find(key_of(i));
          same = it != rows.end() && it->second == p[i];
        }
        older = same;
      }
      ++(older ? f.lost : f.torn);
      ADD_FAILURE() << "after kill " << f.kills << ": the store holds " << rows.size()
                    << " rows that are " << (older ? "an older save" : "no one save") << "; save "
                    << lower << " or " << upper << " expected";
      return;
    }
    if (*found != lower) ++f.newer_than_trace;
    saved_ = *found;
    next_ += kSavesPerRun;

    std::ofstream(dir_.file("continue.vsk")) << continue_script(pattern_of(saved_));
    const int code =
        test::run_child({VESK_BINARY, "--script", dir_.file("continue.vsk"), "--scene", "vesktitle",
                         "--screen", "64x64", "--store", store(), "--cache", dir_.file("cache")},
                        output());
    if (code != 0) {
      ++f.not_continued;
      ADD_FAILURE() << "the game did not continue from save " << saved_ << ":\n"
                    << test::read_text(output());
    }
    fs::remove(output());
  }

  TempFolder dir_;
  int64_t saved_ = 0;  // the save the store held after the last kill
  int64_t next_ = 0;   // the number of the last save of the last run's script
};

TEST_F(CrashSafeSave, EveryKillLeavesOneWholeSaveThatTheGameContinuesFrom) {
  const char* env = std::getenv("VESK_KILLS");
  const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 50;
  std::random_device seed_source;
  const uint64_t seed = (uint64_t{seed_source()} << 32) | seed_source();
  std::mt19937_64 rng(seed);
  Figures f;
  for (int runs = 0; f.kills < kills && runs < kills * 2; ++runs) {
    kill_once(rng, f);
    if (HasFatalFailure() || f.torn + f.lost + f.not_continued > 3) break;
  }
  std::cout << "kills " << f.kills << " (" << f.before_first << " before the run's first commit, "
            << f.newer_than_trace << " after a commit the trace had not shown), runs that ended "
            << "first " << f.finished << ", torn " << f.torn << ", saves lost " << f.lost
            << ", not continued " << f.not_continued << ", seed " << seed << "\n";
  EXPECT_GE(f.kills, kills);
  EXPECT_EQ(f.torn, 0);
  EXPECT_EQ(f.lost, 0);
  EXPECT_EQ(f.not_continued, 0);
}

}  // namespace
}  // namespace vesk
