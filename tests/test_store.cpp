#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "backends/linux/data_folder.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A private folder per test, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vesk-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Error lines logged while alive; keeps stderr quiet for errors provoked on purpose.
class ErrorLog {
 public:
  ErrorLog() {
    set_log_quiet(true);
    set_log_listener([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~ErrorLog() {
    set_log_listener({});
    set_log_quiet(false);
  }
  std::vector<std::string> lines;
};

// Trace events as "name key=value ..." lines, installed while alive.
class TraceLog final : public Trace {
 public:
  TraceLog() { set_trace(this); }
  ~TraceLog() override { set_trace(nullptr); }
  void emit(std::string_view ev, std::initializer_list<TraceField> fields) override {
    std::string line(ev);
    for (const TraceField& f : fields) {
      line += " " + std::string(f.key) + "=";
      std::visit(
          [&line](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string_view>)
              line += v;
            else
              line += std::to_string(v);
          },
          f.value);
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string key(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

// Runs statements on a database of its own, the way another program would make one.
void make_foreign_db(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store spanning many pages, closed cleanly so everything sits in the main file.
void make_store_file(const std::string& path, int keys) {
  auto store = open_store(path);
  for (int i = 0; i < keys; ++i) store->set(key("room.object.state.", i), i);
  ASSERT_TRUE(store->commit());
}

// --- What every store does, in memory and on file --------------------------------------------

class StoreTest : public ::testing::TestWithParam<bool> {
 protected:
  bool on_file() const { return GetParam(); }
  std::unique_ptr<Store> open() {
    return on_file() ? open_store(dir_.file("store.sqlite")) : open_memory_store();
  }
  // A file store is read back from disk; a memory store has nowhere else to read from.
  void reopen() {
    if (!on_file()) return;
    store_.reset();
    store_ = open();
  }
  void TearDown() override { EXPECT_TRUE(log_.lines.empty()) << log_.lines.front(); }

  TempDir dir_;
  ErrorLog log_;
  std::unique_ptr<Store> store_ = open();
};

INSTANTIATE_TEST_SUITE_P(Kinds, StoreTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(StoreTest, MissingKeyReadsZero) {
  EXPECT_EQ(store_->get("never.written"), 0);
  EXPECT_FALSE(store_->has_pending());
}

TEST_P(StoreTest, ReadsSeePendingWritesAndTheLastSetWins) {
  store_->set("drawer", 1);
  store_->set("drawer", 5);
  EXPECT_TRUE(store_->has_pending());
  EXPECT_EQ(store_->get("drawer"), 5);
  ASSERT_TRUE(store_->commit());
  EXPECT_FALSE(store_->has_pending());
  reopen();
  EXPECT_EQ(store_->get("drawer"), 5);
}

TEST_P(StoreTest, ValuesAndKeysRoundTripUnchanged) {
  const std::pair<std::string, int64_t> cases[] = {
      {"seven", 7},
      {"minus.one", -1},
      {"zero", 0},
      {"int32.max", std::numeric_limits<int32_t>::max()},
      {"int32.max.plus.one", int64_t{std::numeric_limits<int32_t>::max()} + 1},
      {"int32.min.minus.one", int64_t{std::numeric_limits<int32_t>::min()} - 1},
      {"int64.max", std::numeric_limits<int64_t>::max()},
      {"int64.min", std::numeric_limits<int64_t>::min()},
      {"", 11},
      {"ключ.鍵", 12},
      {std::string(300, 'k'), 13},
  };
  for (const auto& [k, v] : cases) store_->set(k, v);
  ASSERT_TRUE(store_->commit());
  reopen();
  for (const auto& [k, v] : cases) EXPECT_EQ(store_->get(k), v) << "key " << k;
}

// Pending slots are reused from frame to frame; a stale slot must never answer a read.
TEST_P(StoreTest, EachCommitStartsTheNextFrameEmpty) {
  const std::string long_key(40, 'a');
  store_->set(long_key, 1);
  store_->set("b", 2);
  ASSERT_TRUE(store_->commit());
  store_->set("b", 3);
  store_->set("c", 4);
  EXPECT_EQ(store_->get(long_key), 1);
  ASSERT_TRUE(store_->commit());
  reopen();
  EXPECT_EQ(store_->get(long_key), 1);
  EXPECT_EQ(store_->get("b"), 3);
  EXPECT_EQ(store_->get("c"), 4);
}

TEST_P(StoreTest, TracesEveryWriteAndEachCommitThatWrote) {
  TraceLog trace;
  store_->set("a", 1);
  store_->set("a", -2);
  store_->set("b", 3);
  ASSERT_TRUE(store_->commit());
  ASSERT_TRUE(store_->commit());  // nothing pending: succeeds quietly
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"store_write key=a value=1", "store_write key=a value=-2",
                                      "store_write key=b value=3", "store_commit writes=2"}));
}

// --- Files that are not this game's store ----------------------------------------------------

struct BadFile {
  const char* name;
  // Writes the file at path (and any companions) the way it would be found on disk.
  std::function<void(const std::string& path)> make;
};

// The bytes of a real store spanning many pages.
std::string store_bytes(const std::string& path) {
  make_store_file(path, 2000);
  std::string bytes = read_bytes(path);
  EXPECT_GT(bytes.size(), 4 * 4096u);
  return bytes;
}

std::string random_bytes(size_t size) {
  std::mt19937 rng(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

const BadFile kBadFiles[] = {
    {"TruncatedToHalf",
     [](const std::string& p) {
       const std::string bytes = store_bytes(p);
       write_bytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"TruncatedInsideFirstPage",
     [](const std::string& p) { write_bytes(p, store_bytes(p).substr(0, 1000)); }},
    {"TruncatedInsideHeader",
     [](const std::string& p) { write_bytes(p, store_bytes(p).substr(0, 50)); }},
    {"DamagedPage",
     [](const std::string& p) {
       std::string bytes = store_bytes(p);
       bytes.replace(bytes.size() - 4096, 4096, random_bytes(4096));  // a leaf of kv
       write_bytes(p, bytes);
     }},
    {"Zeroed", [](const std::string& p) { write_bytes(p, std::string(8192, '\0')); }},
    {"RandomBytes", [](const std::string& p) { write_bytes(p, random_bytes(8192)); }},
    {"OtherProgramsTables",
     [](const std::string& p) {
       make_foreign_db(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hello');");
     }},
    {"OurTableButAnotherMark",
     [](const std::string& p) {
       make_foreign_db(p,
                       "PRAGMA application_id=1; CREATE TABLE kv(key TEXT PRIMARY KEY, value "
                       "INTEGER NOT NULL); INSERT INTO kv VALUES('door', 99);");
     }},
    {"OurMarkButNoTable",
     [](const std::string& p) {
       make_foreign_db(p, "PRAGMA application_id=1447383883; CREATE TABLE other(x);");
     }},
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadFileTest, IsMovedAsideWithOneErrorAndAFreshStoreTakesOver) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  ErrorLog log;
  GetParam().make(path);
  log.lines.clear();
  const std::string original = read_bytes(path);

  auto store = open_store(path);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
  EXPECT_EQ(read_bytes(path + ".bad-1"), original);
  EXPECT_EQ(store->status(), StoreStatus::kStartedAfresh) << "the player is told";

  EXPECT_EQ(store->get("door"), 0);
  store->set("door", 1);
  ASSERT_TRUE(store->commit());
  store.reset();
  store = open_store(path);
  EXPECT_EQ(store->get("door"), 1);
  EXPECT_EQ(store->status(), StoreStatus::kReady);
  EXPECT_EQ(log.lines.size(), 1u);
}

// A foreign WAL database keeps commits in its -wal file: that file belongs to it and moves with
// it, or it would replay into the fresh store.
TEST(StoreBadFile, UncheckpointedLogMovesWithItsDatabase) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value "
                         "INTEGER NOT NULL); INSERT INTO kv VALUES('door', 99);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  const std::string main_bytes = read_bytes(path);
  const std::string wal_bytes = read_bytes(path + "-wal");

  ErrorLog log;
  auto store = open_store(path);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(store->get("door"), 0);
  EXPECT_EQ(read_bytes(path + ".bad-1"), main_bytes);
  EXPECT_EQ(read_bytes(path + ".bad-1-wal"), wal_bytes);
}

TEST(StoreBadFile, EachBadFileGetsItsOwnName) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  ErrorLog log;
  write_bytes(path, "first");
  open_store(path);
  write_bytes(path, "second");
  open_store(path);
  EXPECT_EQ(read_bytes(path + ".bad-1"), "first");
  EXPECT_EQ(read_bytes(path + ".bad-2"), "second");
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(StoreBadFile, EmptyFileIsAFreshStore) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  write_bytes(path, "");
  ErrorLog log;
  auto store = open_store(path);
  store->set("door", 1);
  ASSERT_TRUE(store->commit());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(fs::exists(path + ".bad-1"));
}

// --- Transactions --------------------------------------------------------------------------

// Another program's view of the file, through a connection of its own.
class RawReader {
 public:
  explicit RawReader(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~RawReader() { sqlite3_close(db_); }
  RawReader(const RawReader&) = delete;
  RawReader& operator=(const RawReader&) = delete;
  // The sum of the values under keys starting with prefix, and how many there are.
  std::pair<int64_t, int64_t> sum_and_count(std::string_view prefix) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT total(value), count(*) FROM kv WHERE substr(key, 1, ?2) = ?1",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(prefix.size()));
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sqlite3_errmsg(db_);
    std::pair<int64_t, int64_t> out{sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(StoreFile, OtherConnectionsSeeNoneOfAFrameBeforeCommitAndAllAfter) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  auto writer = open_store(path);
  RawReader raw(path);
  for (int i = 0; i < 256; ++i) writer->set(key("k", i), i + 1);
  EXPECT_EQ(raw.sum_and_count("k"), std::make_pair(int64_t{0}, int64_t{0}));
  ASSERT_TRUE(writer->commit());
  EXPECT_EQ(raw.sum_and_count("k"), std::make_pair(int64_t{256 * 257 / 2}, int64_t{256}));

  // Another program writing the file: the store catches up at its own next commit, the end of
  // its frame.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "UPDATE kv SET value = value + 1000", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(writer->commit());
  int seen = 0;
  for (int i = 0; i < 256; ++i) seen += writer->get(key("k", i)) == i + 1001;
  EXPECT_EQ(seen, 256);
}

// The child commits one full set, then rewrites a second set every round until it is killed;
// whatever the moment of the kill, the file holds the first set and exactly one round of the
// second (or none of it).
TEST(StoreFile, KillDuringSavesLeavesWholeCommitsOnly) {
  TempDir dir;
  for (int rounds_before_kill : {0, 1, 2, 5, 20}) {
    SCOPED_TRACE(rounds_before_kill);
    const std::string path = dir.file("store" + std::to_string(rounds_before_kill) + ".sqlite");
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      set_log_quiet(true);
      auto store = open_store(path);
      for (int i = 0; i < 256; ++i) store->set(key("first.", i), 1);
      if (!store->commit()) _exit(2);
      for (int64_t round = 1; round < 1000000; ++round) {
        const char done = 1;  // every round before this one is committed
        if (write(pipe_fds[1], &done, 1) != 1) _exit(3);
        for (int i = 0; i < 256; ++i) store->set(key("second.", i), round);
        store->commit();
      }
      _exit(4);
    }
    close(pipe_fds[1]);
    char done = 0;
    for (int seen = 0; seen <= rounds_before_kill && read(pipe_fds[0], &done, 1) == 1; ++seen) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);

    ErrorLog log;
    auto store = open_store(path);
    EXPECT_TRUE(log.lines.empty());
    const int64_t round = store->get("second.0");
    EXPECT_GE(round, rounds_before_kill);
    int first = 0, second = 0;
    for (int i = 0; i < 256; ++i) {
      first += store->get(key("first.", i)) == 1;
      second += store->get(key("second.", i)) == round;
    }
    EXPECT_EQ(first, 256);
    EXPECT_EQ(second, 256) << "round " << round << " is torn";
  }
}

// A write refused halfway through a commit (a trigger stands in for a full disk) must take the
// writes before it back out, and the next commit must be able to start again.
TEST(StoreFile, FailureMidCommitRollsBackTheWholeFrame) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  auto store = open_store(path);
  RawReader raw(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);

  ErrorLog log;
  store->set("before", 1);
  store->set("poison", 2);
  store->set("after", 3);
  EXPECT_FALSE(store->commit());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("disk full"), std::string::npos) << log.lines[0];
  EXPECT_EQ(raw.sum_and_count("").second, 0);

  ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(raw.sum_and_count(""), std::make_pair(int64_t{6}, int64_t{3}));
}

TEST(StoreFile, LockedCommitFailsKeepsItsWritesAndRetries) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  auto store = open_store(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ErrorLog log;
  for (int i = 0; i < 3; ++i) store->set(key("k", i), i + 10);
  EXPECT_FALSE(store->commit());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("locked"), std::string::npos) << log.lines[0];
  // Kept for the next save, but the frame loop does not retry on its own.
  EXPECT_FALSE(store->has_pending());
  EXPECT_EQ(store->get("k1"), 11);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(store->commit());
  EXPECT_FALSE(store->has_pending());
  store.reset();
  store = open_store(path);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store->get(key("k", i)), i + 10);
  EXPECT_EQ(log.lines.size(), 1u);
}

// --- Read-only folders ---------------------------------------------------------------------

// Root ignores file permissions, so under root the body runs in a child that drops to nobody;
// its failures print from the child and fail the test here.
void as_ordinary_user(const std::function<void()>& body) {
  if (geteuid() != 0) return body();
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the failures above";
}

void make_read_only(const std::string& folder) {
  fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

TEST(StoreReadOnly, ExistingStoreLoadsButCommitsFailAndKeepTheirWrites) {
  as_ordinary_user([] {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    ErrorLog log;
    {
      auto store = open_store(path);
      store->set("door", 7);
      ASSERT_TRUE(store->commit());
    }
    make_read_only(dir.path());
    auto store = open_store(path);
    EXPECT_EQ(store->get("door"), 7);
    log.lines.clear();

    store->set("door", 8);
    EXPECT_FALSE(store->commit());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    EXPECT_FALSE(store->has_pending()) << "no retry every frame: one error line per save";
    EXPECT_EQ(store->get("door"), 8);
    store->set("door", 9);  // the next save tries again, and reports again
    EXPECT_TRUE(store->has_pending());
    EXPECT_FALSE(store->commit());
    EXPECT_EQ(log.lines.size(), 2u);
  });
}

// --- Stores that cannot be used as they are -------------------------------------------------

// What a folder holds: each name with a regular file's size and hash, or the kind of anything
// else.
std::map<std::string, std::string> listing(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const fs::file_status st = e.symlink_status(ec);
    const std::string name = e.path().filename().string();
    const std::string bytes = fs::is_regular_file(st) ? read_bytes(e.path().string()) : "";
    out[name] = fs::is_regular_file(st)
                    ? std::to_string(bytes.size()) + " bytes, hash " +
                          std::to_string(std::hash<std::string>{}(bytes))
                    : "<kind " + std::to_string(static_cast<int>(st.type())) + ">";
  }
  return out;
}

// Keeps something alive while the store opens: another program's connection, another copy.
using Holder = std::shared_ptr<void>;
Holder nothing_held() { return std::make_shared<int>(0); }

void make_store_with_door(const std::string& path, int64_t door) {
  auto store = open_store(path);
  store->set("door", door);
  ASSERT_TRUE(store->commit());
}

Holder exclusive_connection(const std::string& path) {
  sqlite3* other = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  return Holder(other, [](void* db) {
    sqlite3_exec(static_cast<sqlite3*>(db), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(static_cast<sqlite3*>(db));
  });
}

// A small file system of its own, filled up after the store was made (root only: it mounts).
Holder full_disk(const std::string& dir, std::string& path) {
  const std::string disk = dir + "/disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) return nullptr;
  struct Unmount {
    explicit Unmount(std::string d) : disk(std::move(d)) {}
    ~Unmount() { umount2(disk.c_str(), MNT_DETACH); }
    std::string disk;
  };
  Holder unmount = std::make_shared<Unmount>(disk);
  path = disk + "/store.sqlite";
  make_store_with_door(path, 7);
  const int fill = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::string block(4096, 'x');
  for (int i = 0; i < 1000 && write(fill, block.data(), block.size()) > 0; ++i) {
  }
  close(fill);
  return unmount;
}

struct UnusableStore {
  const char* name;
  // Puts in place what the store finds at path (which it may move); returns what must stay
  // alive while the store opens, or nullptr when the case cannot be set up here.
  std::function<Holder(const std::string& dir, std::string& path)> make;
  StoreStatus status;
  const char* says;      // in the store's error line
  int64_t door = 0;      // what the store reads under "door"
  bool as_user = false;  // the case needs file permissions, which root ignores
  // SQLite may leave an empty -wal and a -shm of a few bytes, its own, never the player's.
  bool may_leave_companions = false;
};

const UnusableStore kUnusableStores[] = {
    {"Folder",
     [](const std::string&, std::string& p) {
       fs::create_directory(p);
       return nothing_held();
     },
     StoreStatus::kNotAFile, "is a folder"},
    {"NamedPipe",
     [](const std::string&, std::string& p) {
       EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
       return nothing_held();
     },
     StoreStatus::kNotAFile, "is a named pipe"},
    {"LinkToDevNull",
     [](const std::string&, std::string& p) {
       fs::create_symlink("/dev/null", p);
       return nothing_held();
     },
     StoreStatus::kNotAFile, "is a device"},
    {"Unreadable",
     [](const std::string&, std::string& p) {
       make_store_with_door(p, 7);
       fs::permissions(p, fs::perms::none);
       return nothing_held();
     },
     StoreStatus::kNoAccess, "Permission denied", 0, true},
    {"KvTableWithoutItsKey",
     [](const std::string&, std::string& p) {
       make_foreign_db(p,
                       "PRAGMA application_id=1447383883; CREATE TABLE kv(key TEXT, value "
                       "INTEGER); INSERT INTO kv VALUES('door', 7);");
       return nothing_held();
     },
     StoreStatus::kDamaged, "in a form it cannot use"},
    {"ViewNamedKv",
     [](const std::string&, std::string& p) {
       make_foreign_db(p,
                       "PRAGMA application_id=1447383883; CREATE VIEW kv AS SELECT 'door' AS "
                       "key, 7 AS value;");
       return nothing_held();
     },
     StoreStatus::kDamaged, "its kv is a view"},
    {"MadeByANewerVersion",
     [](const std::string&, std::string& p) {
       make_foreign_db(p,
                       "PRAGMA application_id=1447383883; PRAGMA user_version=2; CREATE TABLE "
                       "kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID; INSERT "
                       "INTO kv VALUES('door', 7);");
       return nothing_held();
     },
     StoreStatus::kDamaged, "newer version"},
    {"LockedByAnotherProgram",
     [](const std::string&, std::string& p) {
       make_store_with_door(p, 7);
       return exclusive_connection(p);
     },
     StoreStatus::kInUse, "database is locked"},
    {"HeldByAnotherCopy",
     [](const std::string&, std::string& p) {
       make_store_with_door(p, 7);
       return Holder(open_store(p));
     },
     StoreStatus::kInUse, "another copy of the game"},
    {"ReadOnlyFolderWithoutAStore",
     [](const std::string& dir, std::string&) {
       make_read_only(dir);
       return nothing_held();
     },
     StoreStatus::kReadOnly, "cannot be made", 0, true},
    {"BadFileInAReadOnlyFolder",
     [](const std::string& dir, std::string& p) {
       write_bytes(p, random_bytes(4096));
       make_read_only(dir);
       return nothing_held();
     },
     StoreStatus::kDamaged, "cannot be moved aside", 0, true},
    {"FullDisk", full_disk, StoreStatus::kDiskFull, "No space left on device", 0, false, true},
};

void PrintTo(const UnusableStore& c, std::ostream* out) { *out << c.name; }

class UnusableStoreTest : public ::testing::TestWithParam<UnusableStore> {};

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoreTest, ::testing::ValuesIn(kUnusableStores),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's file is never changed, moved or given company (a device gets no -journal beside
// it), nothing is read that is not there, and no save pretends to reach the disk.
TEST_P(UnusableStoreTest, LeavesTheFileAloneTellsWhyAndSavesNothing) {
  const UnusableStore& c = GetParam();
  auto body = [&c] {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    ErrorLog log;
    const bool dev_null_had_company =
        fs::exists("/dev/null-journal") || fs::exists("/dev/null-wal");
    Holder held = c.make(dir.path(), path);
    if (!held) GTEST_SKIP() << "cannot set the case up here (it mounts a file system)";
    const std::string folder = fs::path(path).parent_path().string();
    std::map<std::string, std::string> before = listing(folder);
    log.lines.clear();
    {
      auto store = open_store(path);
      EXPECT_EQ(store->status(), c.status);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
      EXPECT_EQ(store->get("door"), c.door);
      store->set("door", 8);
      EXPECT_FALSE(store->commit()) << "a save that reaches no disk must not succeed";
      EXPECT_EQ(log.lines.size(), 2u);
      EXPECT_EQ(store->get("door"), 8) << "the run goes on with what it set";
    }
    if (c.status == StoreStatus::kNotAFile) {
      EXPECT_FALSE(fs::exists(path + ".lock"));
    }
    std::map<std::string, std::string> after = listing(folder);
    for (const char* made : {".lock", "-wal", "-shm"}) {
      const std::string name = std::string("store.sqlite") + made;
      if (made[0] != '.' && (!c.may_leave_companions || before.count(name))) continue;
      if (made[0] != '.') {
        EXPECT_LT(fs::file_size(fs::path(folder) / name), 16u) << name;
      }
      after.erase(name);
      before.erase(name);
    }
    EXPECT_EQ(after, before) << "changed, moved or made something beside the store";
    if (!dev_null_had_company) {
      EXPECT_FALSE(fs::exists("/dev/null-journal"));
      EXPECT_FALSE(fs::exists("/dev/null-wal"));
    }
  };
  if (c.as_user)
    as_ordinary_user(body);
  else
    body();
}

// The lock is the process's, not the file's: a copy that ends (even killed) lets the next one in.
TEST(StoreLock, TheNextCopyGetsTheStoreOnceTheFirstHasClosedIt) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  ErrorLog log;
  auto first = open_store(path);
  first->set("door", 3);
  ASSERT_TRUE(first->commit());
  EXPECT_EQ(open_store(path)->status(), StoreStatus::kInUse);
  first.reset();
  auto next = open_store(path);
  EXPECT_EQ(next->status(), StoreStatus::kReady);
  EXPECT_EQ(next->get("door"), 3);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The lock is the store file itself: a link planted where earlier builds kept a lock file
// beside it is never followed or written through, and stands in nobody's way.
TEST(StoreLock, APlantedLinkIsNotFollowed) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  const std::string target = dir.file("elsewhere");
  write_bytes(target, "keep");
  fs::create_symlink(target, path + ".lock");
  ErrorLog log;
  {
    auto store = open_store(path);
    EXPECT_EQ(store->status(), StoreStatus::kReady);
    store->set("door", 1);
    EXPECT_TRUE(store->commit());
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(read_bytes(target), "keep");
}

// A second name for the store file never gives a second copy a lock of its own, whichever
// name comes first and whether or not the file exists yet.
TEST(StoreLock, AnyNameOfTheFileFindsItInUse) {
  struct SecondName {
    const char* name;
    bool store_made_first;  // the link needs a file to point at
    void (*make)(const std::string& store, const std::string& second);
  };
  const SecondName names[] = {
      {"symbolic link", true,
       [](const std::string& s, const std::string& n) { fs::create_symlink(s, n); }},
      {"hard link", true,
       [](const std::string& s, const std::string& n) { fs::create_hard_link(s, n); }},
      {"link to a store not made yet", false,
       [](const std::string& s, const std::string& n) { fs::create_symlink(s, n); }},
      {"a link to its folder", false,
       [](const std::string& s, const std::string& n) {
         fs::create_directory_symlink(fs::path(s).parent_path(), n);
       }},
  };
  for (const SecondName& c : names) {
    for (bool second_first : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (second_first ? ", second name first" : ""));
      TempDir dir;
      const std::string path = dir.file("store.sqlite");
      std::string second = dir.file("other.sqlite");
      if (c.store_made_first) make_store_file(path, 3);
      c.make(path, second);
      if (std::string_view(c.name).find("folder") != std::string_view::npos)
        second += "/store.sqlite";
      ErrorLog log;
      auto first = open_store(second_first ? second : path);
      ASSERT_EQ(first->status(), StoreStatus::kReady) << log.lines.front();
      first->set("door", 4);
      ASSERT_TRUE(first->commit());
      auto other = open_store(second_first ? path : second);
      EXPECT_EQ(other->status(), StoreStatus::kInUse);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find("another copy of the game"), std::string::npos) << log.lines[0];
      EXPECT_EQ(other->get("door"), 0) << "read beside the copy that holds it";
      other->set("door", 5);
      EXPECT_FALSE(other->commit());
      other.reset();
      first.reset();
      EXPECT_EQ(open_store(path)->get("door"), 4);
    }
  }
}

// Runs body in a child process whose flock calls all fail with ENOLCK, as on a file system
// without locks; the child's exit code is body's.
int with_flock_failing(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // A seccomp filter: flock returns ENOLCK, every other call goes through.
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog prog = {static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
      _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without locks a second copy could not be kept off the file, so no copy writes it; the
// player is told, as for any store that cannot be opened.
TEST(StoreLock, WithoutLocksNothingIsSavedAndThePlayerIsTold) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  make_store_file(path, 3);
  const std::string before = read_bytes(path);
  const int code = with_flock_failing([&path] {
    ErrorLog log;
    auto store = open_store(path);
    if (store->status() != StoreStatus::kCannotOpen) return 1;
    if (log.lines.size() != 1 || log.lines[0].find("cannot lock") == std::string::npos) return 2;
    store->set("door", 9);
    if (store->commit()) return 3;
    return 0;
  });
  ASSERT_NE(code, 99) << "seccomp is not available here";
  EXPECT_EQ(code, 0) << "1: wrong status, 2: no line saying why, 3: a save went through";
  EXPECT_EQ(read_bytes(path), before);
}

// --- Read-only stores read their newest save ------------------------------------------------

// A store whose last commit sits in its log, as a kill (or a folder made read-only under a
// running game) leaves it: door is 1 in the main file and 2 in the log, with no -shm.
void make_store_with_a_log(const std::string& path) {
  make_store_with_door(path, 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(
      sqlite3_exec(db, "UPDATE kv SET value = 2 WHERE key = 'door'", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  fs::remove(path + "-shm");
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

TEST(StoreReadOnly, ReadsTheNewestCommitLogIncludedAndMakesNothing) {
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
    as_ordinary_user([folder] {
      TempDir dir, temp;
      const std::string path = dir.file("store.sqlite");
      make_store_with_a_log(path);
      if (folder)
        make_read_only(dir.path());
      else
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
      std::map<std::string, std::string> before = listing(dir.path());
      before.erase("store.sqlite.lock");
      const char* old_tmp = std::getenv("TMPDIR");
      const std::string saved_tmp = old_tmp ? old_tmp : "";
      setenv("TMPDIR", temp.path().c_str(), 1);  // where the private copy is read
      ErrorLog log;
      {
        auto store = open_store(path);
        EXPECT_EQ(store->status(), StoreStatus::kReadOnly) << log.lines.front();
        EXPECT_EQ(store->get("door"), 2) << "the save in the log is the newest";
        store->set("door", 3);
        EXPECT_FALSE(store->commit());
      }
      if (old_tmp)
        setenv("TMPDIR", saved_tmp.c_str(), 1);
      else
        unsetenv("TMPDIR");
      std::map<std::string, std::string> after = listing(dir.path());
      after.erase("store.sqlite.lock");
      EXPECT_EQ(after, before) << "a read-only store got company (a read-only -shm, say)";
      EXPECT_TRUE(listing(temp.path()).empty()) << "the private copy was left behind";
      EXPECT_EQ(log.lines.size(), 2u) << log.lines.front();
    });
  }
}

// An earlier build, finding the store read-only, left -wal and -shm read-only beside it; once
// the store is writable again they must not refuse every save.
TEST(StoreReadOnly, CompanionsLeftReadOnlyByAnEarlierRunRecover) {
  as_ordinary_user([] {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    make_store_with_a_log(path);
    sqlite3* db = nullptr;  // leaves a -shm, as any reader of a WAL store does
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "SELECT * FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    for (const char* suffix : {"-wal", "-shm"}) {
      ASSERT_TRUE(fs::exists(path + suffix)) << suffix;
      fs::permissions(path + suffix, fs::perms::owner_read | fs::perms::group_read);
    }
    ErrorLog log;
    {
      auto store = open_store(path);
      EXPECT_EQ(store->status(), StoreStatus::kReady);
      EXPECT_EQ(store->get("door"), 2);
      store->set("door", 3);
      EXPECT_TRUE(store->commit());
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(open_store(path)->get("door"), 3);
  });
}

// --- Store files removed while the game runs ------------------------------------------------

struct Removal {
  const char* name;
  std::function<void(const std::string& dir, const std::string& path)> remove;
  int64_t consent;  // what the file at the path holds under gd000 afterwards
};

const Removal kRemovals[] = {
    // The save goes into a new file with everything the run knows, consent included.
    {"StoreFiles",
     [](const std::string&, const std::string& p) {
       for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p + suffix);
     },
     1},
    {"TheWholeFolder",
     [](const std::string& dir, const std::string&) {
       for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove(e.path());
     },
     1},
    // A store put in its place (a backup, say) keeps what it holds; this save goes over it.
    {"ReplacedByAnotherStore",
     [](const std::string& dir, const std::string& p) {
       const std::string other = dir + "/backup.sqlite";
       make_foreign_db(other,
                       "PRAGMA application_id=1447383883; PRAGMA user_version=1; CREATE TABLE "
                       "kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID; "
                       "INSERT INTO kv VALUES('gd000', 5), ('door', 9);");
       for (const char* suffix : {"-wal", "-shm"}) fs::remove(p + suffix);
       fs::rename(other, p);
     },
     5},
};

void PrintTo(const Removal& r, std::ostream* out) { *out << r.name; }

class RemovedWhileOpenTest : public ::testing::TestWithParam<Removal> {};

INSTANTIATE_TEST_SUITE_P(Cases, RemovedWhileOpenTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RemovedWhileOpenTest, TheNextSaveGoesToTheFileAtThePath) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  ErrorLog log;
  auto store = open_store(path);
  store->set("gd000", 1);
  store->set("door", 1);
  ASSERT_TRUE(store->commit());
  GetParam().remove(dir.path(), path);

  store->set("door", 2);
  ASSERT_TRUE(store->commit());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("removed or replaced"), std::string::npos) << log.lines[0];
  RawReader raw(path);
  EXPECT_EQ(raw.sum_and_count("door"), std::make_pair(int64_t{2}, int64_t{1}));
  EXPECT_EQ(raw.sum_and_count("gd000"), std::make_pair(GetParam().consent, int64_t{1}));
  EXPECT_EQ(store->get("gd000"), GetParam().consent);
  store->set("door", 3);
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(raw.sum_and_count("door").first, 3);
  EXPECT_EQ(log.lines.size(), 1u) << "said once";
  EXPECT_EQ(open_store(path)->status(), StoreStatus::kInUse) << "the lock was taken again";
}

// --- A write-ahead log cut or removed under the running game -------------------------------

struct LogDamage {
  const char* name;
  void (*damage)(const std::string& log);
  const char* says;
};

const LogDamage kLogDamages[] = {
    {"CutToNothing", [](const std::string& log) { fs::resize_file(log, 0); }, "cut short"},
    {"CutInHalf", [](const std::string& log) { fs::resize_file(log, fs::file_size(log) / 2); },
     "cut short"},
    {"Removed", [](const std::string& log) { fs::remove(log); }, "was removed"},
    {"ReplacedByAnEmptyFile",
     [](const std::string& log) {
       fs::remove(log);
       write_bytes(log, "");
     },
     "was replaced"},
};

void PrintTo(const LogDamage& d, std::ostream* out) { *out << d.name; }

class LogDamagedWhileOpenTest : public ::testing::TestWithParam<LogDamage> {};

INSTANTIATE_TEST_SUITE_P(Cases, LogDamagedWhileOpenTest, ::testing::ValuesIn(kLogDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The next save notices and writes everything again, so it is on the disk when it says so:
// readers see it, and it survives the game dying straight after (the child ends without
// closing the store, as a kill leaves it).
TEST_P(LogDamagedWhileOpenTest, TheNextSaveIsWholeOnTheDiskEvenIfTheGameThenDies) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  const pid_t pid = fork();
  if (pid == 0) {
    ErrorLog log;
    auto store = open_store(path);
    for (int i = 0; i < 40; ++i) store->set(key("flag", i), 1);
    store->set("door", 1);
    if (!store->commit()) _exit(1);
    store->set("door", 2);
    if (!store->commit()) _exit(1);  // two commits, so the log holds two frames of door
    GetParam().damage(path + "-wal");
    store->set("door", 3);
    if (!store->commit()) _exit(2);
    if (log.lines.size() != 1 || log.lines[0].find(GetParam().says) == std::string::npos ||
        log.lines[0].find(path + "-wal") == std::string::npos)
      _exit(3);
    store->set("door", 4);
    if (!store->commit() || log.lines.size() != 1) _exit(4);  // said once
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0)
      << "1: a first save failed, 2: the save after the damage failed, 3: its line, 4: the "
         "next save";
  RawReader raw(path);
  EXPECT_EQ(raw.sum_and_count("door"), std::make_pair(int64_t{4}, int64_t{1}));
  EXPECT_EQ(raw.sum_and_count("flag"), std::make_pair(int64_t{40}, int64_t{40}))
      << "the saves before the damage were lost with the log";
}

// A path longer than SQLite opens is refused with what is wrong, not a missing file.
TEST(StorePathLength, AnOverLongPathSaysSo) {
  TempDir dir;
  std::string folder = dir.path();
  while (folder.size() < 560) folder += "/" + std::string(60, 'd');
  fs::create_directories(folder);
  const std::string path = folder + "/store.sqlite";
  ErrorLog log;
  auto store = open_store(path);
  EXPECT_EQ(store->status(), StoreStatus::kCannotOpen);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("bytes long"), std::string::npos) << log.lines[0];
  EXPECT_FALSE(fs::exists(path));
}

// --- Where the store lives -----------------------------------------------------------------

class StorePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  TempDir dir_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(StorePathTest, PrefersXdgDataHomeAndCreatesTheFolder) {
  setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
  EXPECT_EQ(default_store_path(), dir_.file("data/vesk/store.sqlite"));
  EXPECT_TRUE(fs::is_directory(dir_.file("data/vesk")));
}

TEST_F(StorePathTest, FallsBackToHomeWhenXdgIsUnsetOrRelative) {
  setenv("HOME", dir_.file("home").c_str(), 1);
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/data"}) {
    if (xdg)
      setenv("XDG_DATA_HOME", xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(default_store_path(), dir_.file("home/.local/share/vesk/store.sqlite"));
  }
  EXPECT_TRUE(fs::is_directory(dir_.file("home/.local/share/vesk")));
}

}  // namespace
}  // namespace vesk
