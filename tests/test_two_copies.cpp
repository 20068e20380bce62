// Two copies of the game started at the same moment on one store, the second copy naming it by
// the same path or by a second name (a symbolic link, a hard link, a link to a store not made
// yet, a bind mount of its folder). One of them holds the store for as long as it runs; the
// other says so and saves nothing. Whatever the timing, no save a copy made is lost, no store
// is moved aside as someone else's, and the store holds whole saves only.
//
// Short form here; the long form is the same test with more pairs:
//   VESK_PAIRS=200 build/tests/vesk_tests --gtest_filter='TwoCopies.*'
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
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

// Copy c sets flag i where i % (c + 2) == 0, so the two saves differ in most keys.
bool flag_of(int copy, int i) { return i % (copy + 2) == 0; }

// Saves once early and once late, with frames around both, so the two copies overlap.
std::string saver_script(int copy) {
  std::string s;
  for (int i = 0; i < kFlags; ++i)
    s += "flag " + std::to_string(i) + (flag_of(copy, i) ? " 1\n" : " 0\n");
  s += "frames 2\ncall MovesVesk.Save\nframes 40\ncall MovesVesk.Save\nframes 2\n";
  return s;
}

// Every row of the store; empty if there is none.
std::map<std::string, int64_t> read_rows(const std::string& path) {
  std::map<std::string, int64_t> rows;
  if (!fs::exists(path)) return rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
            sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

bool holds_save_of(const std::map<std::string, int64_t>& rows, int copy) {
  if (rows.size() != kFlags) return false;
  for (int i = 0; i < kFlags; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "veskflag%03d", i);
    auto it = rows.find(key);
    if (it == rows.end() || it->second != (flag_of(copy, i) ? 1 : 0)) return false;
  }
  return true;
}

struct Figures {
  int pairs = 0;
  int one_in_use = 0;   // the second copy found the store held and said so
  int one_after = 0;    // the copies did not overlap: each held the store in turn
  int lost = 0;         // a copy's commit went through, yet the store holds no save of it
  int moved_aside = 0;  // a store.sqlite.bad-N appeared
  int not_told = 0;     // a copy saved nothing and did not say why
};

// How the second copy names the store; returns that name, or empty where it cannot be made here.
struct SecondName {
  const char* name;
  std::string (*make)(const std::string& folder, const std::string& store);
};

// A bind mount of the pair's folder beside it, undone before the folder goes.
class BindMount {
 public:
  static std::string make(const std::string& folder, const std::string& store) {
    const std::string at = folder + "-bound";
    fs::create_directory(at);
    if (test::run_child({"/bin/mount", "--bind", folder, at}, "/dev/null") != 0) return {};
    at_ = at;
    return at + "/" + fs::path(store).filename().string();
  }
  static void undo() {
    if (at_.empty()) return;
    test::run_child({"/bin/umount", at_}, "/dev/null");
    std::error_code ec;
    fs::remove(at_, ec);
    at_.clear();
  }

 private:
  static inline std::string at_;
};

const SecondName kSecondNames[] = {
    {"the same path", [](const std::string&, const std::string& store) { return store; }},
    {"a symbolic link",
     [](const std::string& folder, const std::string& store) {
       std::ofstream{store};  // an empty file is a fresh store
       fs::create_symlink(store, folder + "/link.sqlite");
       return folder + "/link.sqlite";
     }},
    {"a hard link",
     [](const std::string& folder, const std::string& store) {
       std::ofstream{store};
       fs::create_hard_link(store, folder + "/hard.sqlite");
       return folder + "/hard.sqlite";
     }},
    {"a link to a store not made yet",
     [](const std::string& folder, const std::string& store) {
       fs::create_symlink(store, folder + "/dangling.sqlite");
       return folder + "/dangling.sqlite";
     }},
    {"a bind mount", BindMount::make},
};

TEST(TwoCopies, PairedStartsByAnyNameLoseNoSaveAndMoveNoStoreAside) {
  const char* env = std::getenv("VESK_PAIRS");
  const int pairs = env && std::atoi(env) > 0 ? std::atoi(env) : 40;
  TempFolder dir;
  const std::string scripts[2] = {dir.file("copy0.vsk"), dir.file("copy1.vsk")};
  for (int c = 0; c < 2; ++c) std::ofstream(scripts[c]) << saver_script(c);
  for (const SecondName& kind : kSecondNames) {
    SCOPED_TRACE(kind.name);
    Figures f;
    for (int pair = 0; pair < pairs; ++pair) {
      const std::string folder = dir.file("pair" + std::to_string(pair));
      fs::create_directory(folder);
      const std::string store = folder + "/store.sqlite";
      const std::string second = kind.make(folder, store);
      if (second.empty()) {
        std::cout << "skipped " << kind.name << ": cannot be made here\n";
        break;
      }
      const std::string names[2] = {store, second};
      std::string traces[2], outputs[2];
      {
        std::unique_ptr<ChildProcess> copies[2];
        for (int c = 0; c < 2; ++c) {
          traces[c] = folder + "/trace" + std::to_string(c) + ".jsonl";
          outputs[c] = folder + "/output" + std::to_string(c) + ".txt";
          copies[c] = std::make_unique<ChildProcess>(
              std::vector<std::string>{VESK_BINARY, "--script", scripts[c], "--content",
                                       VESK_SOURCE_DIR "/tests/data/content", "--scene",
                                       "reliability_save", "--screen", "64x64", "--store", names[c],
                                       "--cache", folder + "/cache" + std::to_string(c), "--trace",
                                       traces[c]},
              outputs[c]);
        }
        for (int c = 0; c < 2; ++c) {
          ASSERT_TRUE(copies[c]->started());
          ASSERT_EQ(copies[c]->exit_code(), 0) << test::read_text(outputs[c]);
        }
      }
      ++f.pairs;
      bool committed[2], in_use[2];
      for (int c = 0; c < 2; ++c) {
        committed[c] =
            test::read_text(traces[c]).find("\"ev\":\"store_commit\"") != std::string::npos;
        in_use[c] = test::read_text(outputs[c]).find("is in use") != std::string::npos;
        if (!committed[c] && !in_use[c]) ++f.not_told;
        EXPECT_FALSE(committed[c] && in_use[c]) << "a copy that found the store in use saved";
      }
      for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // A store moved aside, not counting the -wal and -shm that went with it.
        if (name.find(".bad-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
          ++f.moved_aside;
      }
      const std::map<std::string, int64_t> rows = read_rows(store);
      if (committed[0] && committed[1]) {
        ++f.one_after;  // one ran after the other: the later save is the one kept
        if (!holds_save_of(rows, 0) && !holds_save_of(rows, 1)) ++f.lost;
      } else {
        if (in_use[0] || in_use[1]) ++f.one_in_use;
        for (int c = 0; c < 2; ++c)
          if (committed[c] && !holds_save_of(rows, c)) ++f.lost;
      }
      if (f.lost + f.moved_aside + f.not_told > 0) {
        ADD_FAILURE() << "pair " << pair << ":\n"
                      << test::read_text(outputs[0]) << "---\n"
                      << test::read_text(outputs[1]);
        break;
      }
      BindMount::undo();
      fs::remove_all(folder);
    }
    BindMount::undo();
    std::cout << kind.name << ": pairs " << f.pairs << ", one copy in use " << f.one_in_use
              << ", one after the other " << f.one_after << ", saves lost " << f.lost
              << ", stores moved aside " << f.moved_aside << ", copies not told " << f.not_told
              << "\n";
    if (f.pairs > 0) {
      EXPECT_EQ(f.pairs, pairs);
    }
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.moved_aside, 0);
    EXPECT_EQ(f.not_told, 0);
  }
}

}  // namespace
}  // namespace vesk
