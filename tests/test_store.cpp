#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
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

  EXPECT_EQ(store->get("door"), 0);
  store->set("door", 1);
  ASSERT_TRUE(store->commit());
  store.reset();
  store = open_store(path);
  EXPECT_EQ(store->get("door"), 1);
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
  auto second = open_store(path);
  RawReader raw(path);
  for (int i = 0; i < 256; ++i) writer->set(key("k", i), i + 1);
  EXPECT_EQ(raw.sum_and_count("k"), std::make_pair(int64_t{0}, int64_t{0}));
  ASSERT_TRUE(writer->commit());
  EXPECT_EQ(raw.sum_and_count("k"), std::make_pair(int64_t{256 * 257 / 2}, int64_t{256}));

  // A second store on the file catches up at its own next commit, the end of its frame.
  ASSERT_TRUE(second->commit());
  int seen = 0;
  for (int i = 0; i < 256; ++i) seen += second->get(key("k", i)) == i + 1;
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

// Another program holding the file locked while the game starts: the saved game cannot be read
// now, but the file is neither moved aside nor changed, and it is all there at the next start.
TEST(StoreFile, LockedAtOpenLeavesTheFileAloneAndRunsInMemory) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    auto store = open_store(path);
    store->set("door", 7);
    ASSERT_TRUE(store->commit());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  const std::string before = read_bytes(path);

  ErrorLog log;
  auto store = open_store(path);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
  EXPECT_FALSE(fs::exists(path + ".bad-1"));
  store->set("door", 8);
  EXPECT_TRUE(store->commit()) << "this run goes on in memory";
  store.reset();

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(read_bytes(path), before);
  store = open_store(path);
  EXPECT_EQ(store->get("door"), 7);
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

TEST(StoreReadOnly, NoFileRunsInMemoryWithOneError) {
  as_ordinary_user([] {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    make_read_only(dir.path());
    ErrorLog log;
    auto store = open_store(path);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    store->set("door", 1);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->get("door"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
  });
}

TEST(StoreReadOnly, BadFileStaysInPlaceAndTheRunIsInMemory) {
  as_ordinary_user([] {
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    write_bytes(path, random_bytes(4096));
    make_read_only(dir.path());
    ErrorLog log;
    auto store = open_store(path);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(read_bytes(path), random_bytes(4096));
    store->set("door", 1);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->get("door"), 1);
  });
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
