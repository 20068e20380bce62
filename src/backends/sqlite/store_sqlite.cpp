#include "backends/sqlite/store_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Marks a database as this game's store ("VESK" in ASCII). A database without it is someone
// else's file, however harmless it looks.
constexpr int32_t kApplicationId = 0x5645534B;
constexpr int kSchemaVersion = 1;
// A second copy of the game holding the write lock gets this long before a commit gives up; the
// writes stay pending and the next commit tries again.
constexpr int kBusyTimeoutMs = 100;

// This frame's writes in order of first set. A frame touches few keys, so a flat vector searched
// front to back (by hash first, keys sharing long prefixes) beats a map; slots past count_ keep
// their strings so later frames reuse them.
class PendingWrites {
 public:
  struct Write {
    std::string key;
    int64_t value = 0;
    size_t hash = 0;
  };

  const int64_t* find(std::string_view key) const {
    if (count_ == 0) return nullptr;
    const Write* w = slot_of(key, std::hash<std::string_view>{}(key));
    return w ? &w->value : nullptr;
  }
  void put(std::string_view key, int64_t value) {
    const size_t hash = std::hash<std::string_view>{}(key);
    if (Write* w = const_cast<Write*>(slot_of(key, hash))) {
      w->value = value;
      return;
    }
    if (count_ == slots_.size()) slots_.emplace_back();
    Write& w = slots_[count_++];
    w.key.assign(key);
    w.value = value;
    w.hash = hash;
  }
  std::span<const Write> writes() const { return {slots_.data(), count_}; }
  bool empty() const { return count_ == 0; }
  void clear() { count_ = 0; }

 private:
  const Write* slot_of(std::string_view key, size_t hash) const {
    for (const Write& w : writes())
      if (w.hash == hash && w.key == key) return &w;
    return nullptr;
  }

  std::vector<Write> slots_;
  size_t count_ = 0;
};

using Values = std::map<std::string, int64_t, std::less<>>;

// What every store shares: reads come from the committed values held in memory with this frame's
// writes over them, every write is traced, and a failed save keeps the writes for the next
// commit. Holding the values spares each read a SQLite transaction, whose file locks cost more
// than the lookup.
class BufferedStore : public Store {
 public:
  int64_t get(std::string_view key) final {
    if (const int64_t* value = pending_.find(key)) return *value;
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void set(std::string_view key, int64_t value) final {
    pending_.put(key, value);
    retry_ = true;
    trace_event("store_write", {{"key", key}, {"value", value}});
  }
  bool commit() final {
    refresh();
    if (pending_.empty()) return true;
    const std::span<const PendingWrites::Write> writes = pending_.writes();
    if (!save(writes)) {
      // The writes stay for the next save; until one comes, the frame loop does not retry,
      // so a store that cannot be written costs one error line per failed save.
      retry_ = false;
      return false;
    }
    for (const PendingWrites::Write& w : writes) values_.insert_or_assign(w.key, w.value);
    trace_event("store_commit", {{"writes", static_cast<int64_t>(writes.size())}});
    pending_.clear();
    return true;
  }
  bool has_pending() const final { return retry_ && !pending_.empty(); }

 protected:
  // Catches up with commits made elsewhere, such as another copy of the game on the same file.
  virtual void refresh() = 0;
  // Stores all of writes or none of them; logs and returns false for none.
  virtual bool save(std::span<const PendingWrites::Write> writes) = 0;
  // The committed values, as of the last commit or refresh.
  Values& values() { return values_; }

 private:
  Values values_;
  PendingWrites pending_;
  bool retry_ = true;
};

class MemoryStore final : public BufferedStore {
 protected:
  void refresh() override {}
  bool save(std::span<const PendingWrites::Write>) override { return true; }
};

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// One step of a statement prepared once and run many times; leaves it ready for the next run.
int step_once(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc;
}

// Runs a one-off statement to its end; the first column of its first row lands in *first.
int run_sql(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  if (first) first->clear();
  bool seen = false;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (first && !seen) {
      const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
      if (text) first->assign(reinterpret_cast<const char*>(text));
    }
    seen = true;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

class SqliteStore final : public BufferedStore {
 public:
  // Prepares the statements every frame reuses and reads the table; null (with *code and *why
  // set) if that fails.
  static std::unique_ptr<SqliteStore> create(Db db, std::string path, int* code, std::string* why) {
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(std::move(db), std::move(path)));
    sqlite3* handle = store->db_.get();
    const std::pair<Stmt*, const char*> statements[] = {
        {&store->upsert_,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&store->begin_, "BEGIN IMMEDIATE"},
        {&store->commit_, "COMMIT"},
        {&store->rollback_, "ROLLBACK"},
        {&store->select_all_, "SELECT key, value FROM kv"},
        {&store->data_version_, "PRAGMA data_version"},
    };
    for (const auto& [stmt, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      *code = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      stmt->reset(raw);
      if (*code != SQLITE_OK) break;
    }
    if (*code == SQLITE_OK) *code = store->read_version(&store->version_);
    if (*code == SQLITE_OK) *code = store->read_all(store->values());
    if (*code != SQLITE_OK) {
      *why = sqlite3_errmsg(handle);
      return nullptr;
    }
    return store;
  }

  bool read_only() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

 protected:
  void refresh() override {
    int64_t version = 0;
    int rc = read_version(&version);
    if (rc == SQLITE_OK && version == version_) return;
    Values fresh;
    if (rc == SQLITE_OK) rc = read_all(fresh);
    if (rc == SQLITE_OK) {
      values().swap(fresh);
      version_ = version;
      refresh_failing_ = false;
    } else if (!refresh_failing_) {
      refresh_failing_ = true;  // said once: a broken read would otherwise repeat every frame
      log_error("store: cannot read " + path_ + ": " + sqlite3_errmsg(db_.get()));
    }
  }

  bool save(std::span<const PendingWrites::Write> writes) override {
    sqlite3_stmt* upsert = upsert_.get();
    int rc = step_once(begin_.get());
    for (size_t i = 0; rc == SQLITE_DONE && i < writes.size(); ++i) {
      const std::string& key = writes[i].key;
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(upsert, 2, writes[i].value);
      rc = step_once(upsert);
    }
    if (rc == SQLITE_DONE) rc = step_once(commit_.get());
    if (rc == SQLITE_DONE) return true;
    const std::string why = sqlite3_errmsg(db_.get());
    if (!sqlite3_get_autocommit(db_.get())) step_once(rollback_.get());
    log_error("store: cannot commit " + std::to_string(writes.size()) + " writes to " + path_ +
              ": " + why + " (kept for the next commit)");
    return false;
  }

 private:
  SqliteStore(Db db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}

  // PRAGMA data_version moves whenever another connection commits to the file.
  int read_version(int64_t* version) {
    sqlite3_stmt* stmt = data_version_.get();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) *version = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
  }
  int read_all(Values& values) {
    sqlite3_stmt* stmt = select_all_.get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      values.insert_or_assign(
          std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
          sqlite3_column_int64(stmt, 1));
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  Db db_;
  std::string path_;
  Stmt upsert_, begin_, commit_, rollback_, select_all_, data_version_;
  int64_t version_ = 0;
  bool refresh_failing_ = false;
};

// What opening a file found.
enum class Fault {
  kNone,
  kNotOurs,   // something else lives there: move it aside
  kUnusable,  // it cannot be opened or written (permissions, I/O, locked): leave it alone
};

struct Opened {
  std::unique_ptr<SqliteStore> store;
  Fault fault = Fault::kNone;
  int code = SQLITE_OK;
  std::string why;
};

Fault fault_of(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Fault::kNotOurs : Fault::kUnusable;
}

Opened unusable(int code, sqlite3* db) {
  return {nullptr, fault_of(code), code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Opened not_ours(std::string why) { return {nullptr, Fault::kNotOurs, SQLITE_OK, std::move(why)}; }

std::string uri_escape(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '%')
      out += "%25";
    else if (c == '?')
      out += "%3f";
    else if (c == '#')
      out += "%23";
    else
      out += c;
  }
  return out;
}

// Opens path and checks it is this game's store, creating the schema in a blank database.
// immutable opens it read-only without the WAL index, for a folder where none can be created.
Opened open_file(const std::string& path, bool immutable) {
  // No mutexes: a store belongs to the main thread.
  const std::string name = immutable ? "file:" + uri_escape(path) + "?immutable=1" : path;
  const int flags = SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return unusable(rc, db.get());
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Looking into someone else's WAL database must not fold its log into it on close.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::string text;
  if ((rc = run_sql(db.get(), "PRAGMA application_id", &text)) != SQLITE_OK)
    return unusable(rc, db.get());
  const long long app_id = std::strtoll(text.c_str(), nullptr, 10);
  if ((rc = run_sql(db.get(), "SELECT count(*) FROM sqlite_master", &text)) != SQLITE_OK)
    return unusable(rc, db.get());
  const bool blank = text == "0";

  if (app_id == 0 && blank && !immutable) {
    // A new file, or one whose creation was cut short: nothing to lose.
    if ((rc = run_sql(db.get(), "PRAGMA journal_mode=WAL")) != SQLITE_OK)
      return unusable(rc, db.get());
    const std::string schema =
        "BEGIN IMMEDIATE;PRAGMA application_id=" + std::to_string(kApplicationId) +
        ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER "
        "NOT NULL) WITHOUT ROWID;COMMIT;";
    if ((rc = sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      Opened failed = unusable(rc, db.get());
      if (!sqlite3_get_autocommit(db.get())) run_sql(db.get(), "ROLLBACK");
      return failed;
    }
  } else if (app_id != kApplicationId) {
    return not_ours(app_id == 0
                        ? "a SQLite database of something else"
                        : "a SQLite database with application_id " + std::to_string(app_id));
  }

  // It claims to be ours: the table must be there and every page readable.
  if ((rc = run_sql(db.get(), "SELECT key, value FROM kv LIMIT 0")) != SQLITE_OK) {
    if (rc == SQLITE_ERROR)
      return not_ours(std::string("marked as ours but ") + sqlite3_errmsg(db.get()));
    return unusable(rc, db.get());
  }
  if ((rc = run_sql(db.get(), "PRAGMA quick_check", &text)) != SQLITE_OK)
    return unusable(rc, db.get());
  if (text != "ok") return not_ours("damaged: " + text);

  if (!immutable) {
    if ((rc = run_sql(db.get(), "PRAGMA journal_mode=WAL")) != SQLITE_OK)
      return unusable(rc, db.get());
    // With WAL and synchronous=NORMAL a commit reaches the OS at COMMIT but is synced only at
    // checkpoints. Killing the process loses nothing committed and never tears a transaction;
    // an OS crash or power cut may lose the last few commits, but never tears one either (the
    // log's checksums drop a half-written commit). That trade keeps a commit off fsync.
    if ((rc = run_sql(db.get(), "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
      return unusable(rc, db.get());
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Opened out;
  out.store = SqliteStore::create(std::move(db), path, &rc, &text);
  if (!out.store) return {nullptr, fault_of(rc), rc, text};
  return out;
}

bool is_nonempty_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Companions SQLite keeps beside a database; they belong to it and move with it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames path and its companions to the first free PATH.bad-N; returns that name, or empty with
// *error set.
std::string move_aside(const std::string& path, std::string* error) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string to = path + ".bad-" + std::to_string(n);
    bool taken = exists(to);
    for (std::string_view suffix : kCompanions) taken = taken || exists(to + std::string(suffix));
    if (taken) continue;
    std::error_code ec;
    fs::rename(path, to, ec);
    for (std::string_view suffix : kCompanions) {
      if (ec) break;
      const std::string from = path + std::string(suffix);
      // A stale log left behind would replay into the fresh store.
      if (exists(from)) fs::rename(from, to + std::string(suffix), ec);
    }
    if (ec) {
      *error = ec.message();
      return {};
    }
    return to;
  }
  *error = "every name up to .bad-9999 is taken";
  return {};
}

constexpr const char* kNotSaved = "; progress will not be saved this run";

}  // namespace

std::unique_ptr<Store> open_store(const std::string& path) {
  Opened first = open_file(path, false);
  if (first.fault == Fault::kNone) {
    if (first.store->read_only()) log_error("store: " + path + " is read-only" + kNotSaved);
    return std::move(first.store);
  }

  if (first.fault == Fault::kUnusable) {
    // A read-only folder cannot hold the WAL index, but an immutable read still loads progress.
    const int primary = first.code & 0xff;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && is_nonempty_file(path)) {
      Opened frozen = open_file(path, true);
      if (frozen.fault == Fault::kNone) {
        log_error("store: " + path + " is read-only (" + first.why + ")" + kNotSaved);
        return std::move(frozen.store);
      }
    }
    log_error("store: cannot open " + path + " (" + first.why + ")" + kNotSaved);
    return open_memory_store();
  }

  const std::string what = "store: " + path + " is not this game's store (" + first.why + ")";
  std::string error;
  const std::string aside = move_aside(path, &error);
  if (aside.empty()) {
    log_error(what + " and cannot be moved aside (" + error + ")" + kNotSaved);
    return open_memory_store();
  }
  Opened fresh = open_file(path, false);
  if (fresh.fault != Fault::kNone) {
    log_error(what + "; moved it to " + aside + " but cannot start a fresh one (" + fresh.why +
              ")" + kNotSaved);
    return open_memory_store();
  }
  log_error(what + "; moved it to " + aside + " and started a fresh one");
  return std::move(fresh.store);
}

std::unique_ptr<Store> open_memory_store() { return std::make_unique<MemoryStore>(); }

}  // namespace vesk
