#include "backends/sqlite/store_sqlite.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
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
// Another program holding the write lock gets this long before a commit gives up; the writes
// stay pending and the next commit tries again.
constexpr int kBusyTimeoutMs = 100;

std::string errno_text(int e) { return std::generic_category().message(e); }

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
  explicit BufferedStore(Values values = {}) : values_(std::move(values)) {}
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
  // Catches up with commits made elsewhere, such as another program writing the file.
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

// A file descriptor, closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) close(fd_);
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// What keeps a second copy of the game off the store: a flock on the store file itself, held
// for as long as the store is open and released by the kernel however the process ends. It is
// the file that is locked, not a name: a symbolic or hard link, a bind mount or a removed
// companion never gives a second copy a lock of its own. (SQLite's own locks are POSIX record
// locks, which flock does not touch; the descriptor outlives every connection to the file, since
// closing any descriptor of a file drops the process's record locks on it.)
struct Lock {
  enum State {
    kHeld,
    kNoLocks,      // the file system cannot lock (ENOLCK): nothing may write, or two copies could
    kInUse,        // another copy holds it
    kFolderFixed,  // the folder cannot be written (no store can be made there)
    kRefused,      // anything else; why says what
  };
  State state = kRefused;
  Fd fd;
  dev_t dev = 0;
  ino_t ino = 0;
  int error = 0;
  std::string why;
};

// Locks the file at store_path, making it (empty, which the store takes as a fresh one) when
// nothing is there. A link at the path is followed, as SQLite follows it.
Lock take_lock(const std::string& store_path) {
  Lock lock;
  // A store moved aside and made again between the open and the flock would let two copies
  // each hold a lock; the one that counts is on the file the path names afterwards.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Never blocks on a pipe put there meanwhile, never leaks into children. Read access is
    // enough for flock, so a read-only store is locked too.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Fd fd(open(store_path.c_str(), O_RDONLY | kFlags));
    if (!fd && errno == ENOENT) fd = Fd(open(store_path.c_str(), O_RDWR | O_CREAT | kFlags, 0600));
    if (!fd) {
      lock.error = errno;
      if (lock.error == ENOENT) continue;  // removed between the two opens
      lock.why = "cannot make " + store_path + ": " + errno_text(lock.error);
      if (lock.error == EACCES || lock.error == EROFS || lock.error == EPERM)
        lock.state = Lock::kFolderFixed;
      return lock;
    }
    struct stat held {};
    if (fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) {
      lock.why = store_path + " is not a plain file";
      return lock;
    }
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      lock.error = errno;
      if (lock.error == EWOULDBLOCK) {
        lock.state = Lock::kInUse;
        lock.why = "another copy of the game has it open";
        return lock;
      }
      if (lock.error == EINTR) continue;
      lock.state = Lock::kNoLocks;
      lock.why = "its file system cannot lock it (" + errno_text(lock.error) +
                 "), so a second copy of the game could save over this one's progress";
      return lock;
    }
    struct stat named {};
    if (stat(store_path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      lock.state = Lock::kHeld;
      lock.fd = std::move(fd);
      lock.dev = held.st_dev;
      lock.ino = held.st_ino;
      return lock;
    }
  }
  lock.state = Lock::kInUse;
  lock.why = store_path + " keeps being replaced";
  return lock;
}

// Still held on the file the path names (a store removed or moved aside is another file).
bool lock_still_named(const Lock& lock, const std::string& store_path) {
  if (lock.state != Lock::kHeld) return false;
  struct stat named {};
  return stat(store_path.c_str(), &named) == 0 && named.st_dev == lock.dev &&
         named.st_ino == lock.ino;
}

// A store whose saves cannot reach the disk this run: it serves what could be read, if
// anything, and each save fails with one error line, so the game can say so.
class UnsavedStore final : public BufferedStore {
 public:
  UnsavedStore(StoreStatus status, std::string path, std::string why, Values values, Lock lock)
      : BufferedStore(std::move(values)),
        status_(status),
        path_(std::move(path)),
        why_(std::move(why)),
        lock_(std::move(lock)) {}
  StoreStatus status() const override { return status_; }

 protected:
  void refresh() override {}
  bool save(std::span<const PendingWrites::Write> writes) override {
    log_error("store: cannot commit " + std::to_string(writes.size()) + " writes to " + path_ +
              ": " + why_);
    return false;
  }

 private:
  StoreStatus status_;
  std::string path_;
  std::string why_;
  Lock lock_;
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

// An open database with the statements every frame reuses.
struct Connection {
  Db db;
  Stmt upsert, begin, commit, rollback, select_all, data_version, delete_foreign;

  int prepare() {
    const std::pair<Stmt*, const char*> statements[] = {
        {&upsert,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        // Only rows of the form the game writes count: a BLOB key spelled like one of ours
        // must not answer for it.
        {&select_all,
         "SELECT key, value, typeof(key) = 'text' AND typeof(value) = 'integer' "
         "FROM kv"},
        {&data_version, "PRAGMA data_version"},
        {&delete_foreign,
         "DELETE FROM kv WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"},
    };
    for (const auto& [stmt, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int rc =
          sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      stmt->reset(raw);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  // PRAGMA data_version moves whenever another connection commits to the file.
  int read_version(int64_t* version) {
    sqlite3_stmt* stmt = data_version.get();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) *version = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  // The game's own rows into values; *foreign tells whether other rows are there.
  int read_all(Values& values, bool* foreign) {
    sqlite3_stmt* stmt = select_all.get();
    int rc;
    *foreign = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (sqlite3_column_int(stmt, 2) == 0) {
        *foreign = true;
        continue;
      }
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      values.insert_or_assign(
          std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
          sqlite3_column_int64(stmt, 1));
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

// What opening a file found.
enum class Fault {
  kNone,
  kNotOurs,        // something else lives there, or it is damaged: move it aside
  kNotUnderstood,  // marked as ours, but its table is not one this build can use: leave it
  kUnusable,       // it cannot be opened or written (permissions, I/O, locked): leave it alone
};

struct Opened {
  Connection conn;
  Values values;
  bool foreign_rows = false;
  int64_t version = 0;
  bool created = false;  // the schema was made just now
  Fault fault = Fault::kNone;
  int code = SQLITE_OK;
  int sys_errno = 0;
  std::string why;
};

Fault fault_of(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Fault::kNotOurs : Fault::kUnusable;
}

Opened failed(Fault fault, int code, sqlite3* db, std::string why = {}) {
  Opened o;
  o.fault = fault;
  o.code = code;
  o.sys_errno = db ? sqlite3_system_errno(db) : 0;
  o.why = !why.empty() ? std::move(why) : db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // "disk I/O error" alone does not tell a full disk from a broken one.
  if (o.sys_errno != 0) o.why += ": " + errno_text(o.sys_errno);
  return o;
}
Opened unusable(int code, sqlite3* db) { return failed(fault_of(code), code, db); }
Opened not_ours(std::string why) { return failed(Fault::kNotOurs, SQLITE_OK, nullptr, why); }
Opened not_understood(std::string why) {
  return failed(Fault::kNotUnderstood, SQLITE_OK, nullptr, why);
}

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

enum class Mode {
  kWrite,      // the store itself, read-write; a blank file gets the schema
  kImmutable,  // read-only, creating nothing beside the file, without its log
  kCopy,       // a private copy of the file and its log, read and then thrown away
};

// Opens path and checks it is this game's store, creating the schema in a blank database when
// mode is kWrite. A blank file opened any other way holds nothing yet: no connection, no values.
Opened open_file(const std::string& path, Mode mode) {
  const bool write = mode == Mode::kWrite;
  const bool immutable = mode == Mode::kImmutable;
  // No mutexes: a store belongs to the main thread.
  const std::string name = immutable ? "file:" + uri_escape(path) + "?immutable=1" : path;
  const int flags = SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                           : write   ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                     : SQLITE_OPEN_READWRITE);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return unusable(rc, db.get());
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Looking into someone else's WAL database must not fold its log into it on close.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (write && sqlite3_db_readonly(db.get(), "main") == 1)
    return failed(Fault::kUnusable, SQLITE_READONLY, nullptr, "it opens read-only");

  // Whose it is: the mark and whether anything is in it are read, and a blank file gets the
  // schema, in one transaction, so nothing committed in between can make a store that is being
  // made look like someone else's.
  if ((rc = run_sql(db.get(), write ? "BEGIN IMMEDIATE" : "BEGIN")) != SQLITE_OK)
    return unusable(rc, db.get());
  auto abandon = [&db](Opened result) {
    if (!sqlite3_get_autocommit(db.get())) run_sql(db.get(), "ROLLBACK");
    return result;
  };
  std::string text;
  if ((rc = run_sql(db.get(), "PRAGMA application_id", &text)) != SQLITE_OK)
    return abandon(unusable(rc, db.get()));
  const long long app_id = std::strtoll(text.c_str(), nullptr, 10);
  if ((rc = run_sql(db.get(), "SELECT count(*) FROM sqlite_master", &text)) != SQLITE_OK)
    return abandon(unusable(rc, db.get()));
  const bool blank = text == "0";

  Opened out;
  if (app_id == 0 && blank) {
    // A new file, or one whose making was cut short: nothing to lose.
    if (!write) return abandon(Opened{});
    const std::string schema = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                               ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                               ";CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER "
                               "NOT NULL) WITHOUT ROWID;";
    if ((rc = sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
      return abandon(unusable(rc, db.get()));
    out.created = true;
  } else if (app_id != kApplicationId) {
    return abandon(
        not_ours(app_id == 0 ? "a SQLite database of something else"
                             : "a SQLite database with application_id " + std::to_string(app_id)));
  }
  if ((rc = run_sql(db.get(), "COMMIT")) != SQLITE_OK) return abandon(unusable(rc, db.get()));

  if (!out.created) {
    // It claims to be ours: the table must be there in a form this build can use (a newer
    // version's store is left for that version), and every page readable.
    if ((rc = run_sql(db.get(), "SELECT type FROM sqlite_master WHERE name = 'kv'", &text)) !=
        SQLITE_OK)
      return unusable(rc, db.get());
    if (text.empty()) return not_ours("marked as ours but without its table");
    if (text != "table") return not_understood("its kv is a " + text + ", not a table");
    if ((rc = run_sql(db.get(), "PRAGMA user_version", &text)) != SQLITE_OK)
      return unusable(rc, db.get());
    if (std::strtoll(text.c_str(), nullptr, 10) > kSchemaVersion)
      return not_understood("made by a newer version of the game (schema " + text + ")");
    if ((rc = run_sql(db.get(), "SELECT key, value FROM kv LIMIT 0")) != SQLITE_OK) {
      if ((rc & 0xff) == SQLITE_ERROR) return not_understood(sqlite3_errmsg(db.get()));
      return unusable(rc, db.get());
    }
    if ((rc = run_sql(db.get(), "PRAGMA quick_check", &text)) != SQLITE_OK)
      return unusable(rc, db.get());
    if (text != "ok") return not_ours("damaged: " + text);
  }

  sqlite3* handle = db.get();
  out.conn.db = std::move(db);
  if ((rc = out.conn.prepare()) != SQLITE_OK) {
    // A kv table without its key takes no upsert.
    if ((rc & 0xff) == SQLITE_ERROR) return not_understood(sqlite3_errmsg(handle));
    return unusable(rc, handle);
  }
  // Only a store this build can use is switched to its journal.
  if (write) {
    if ((rc = run_sql(handle, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return unusable(rc, handle);
    // With WAL and synchronous=NORMAL a commit reaches the OS at COMMIT but is synced only at
    // checkpoints. Killing the process loses nothing committed and never tears a transaction;
    // an OS crash or power cut may lose the last few commits, but never tears one either (the
    // log's checksums drop a half-written commit). That trade keeps a commit off fsync.
    if ((rc = run_sql(handle, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
      return unusable(rc, handle);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }

  if ((rc = out.conn.read_version(&out.version)) != SQLITE_OK ||
      (rc = out.conn.read_all(out.values, &out.foreign_rows)) != SQLITE_OK)
    return unusable(rc, handle);
  return out;
}

// What is at the store's path, looked at before SQLite opens anything there: SQLite would open
// a folder, a pipe or a device and make its companions beside it.
struct Probe {
  bool exists = false;
  bool writable = false;
  bool refused = false;
  StoreStatus status = StoreStatus::kReady;  // when refused
  std::string why;
};

StoreStatus status_of(int code, int sys_errno) {
  const int primary = code & 0xff;
  if (sys_errno == ENOSPC || sys_errno == EDQUOT || primary == SQLITE_FULL)
    return StoreStatus::kDiskFull;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return StoreStatus::kInUse;
  if (sys_errno == EACCES || sys_errno == EPERM || primary == SQLITE_PERM || primary == SQLITE_AUTH)
    return StoreStatus::kNoAccess;
  if (sys_errno == EROFS || primary == SQLITE_READONLY) return StoreStatus::kReadOnly;
  return StoreStatus::kCannotOpen;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// SQLite's file layer takes paths of at most 512 bytes (its own limit, under PATH_MAX), and
// blames a longer one on a missing file.
constexpr size_t kLongestPath = 511;

Probe probe(const std::string& path) {
  Probe p;
  auto refuse = [&p](StoreStatus status, std::string why) {
    p.refused = true;
    p.status = status;
    p.why = std::move(why);
    return p;
  };
  std::error_code ec;
  const size_t length = fs::absolute(path, ec).string().size();
  if (!ec && length > kLongestPath)
    return refuse(StoreStatus::kCannotOpen,
                  "cannot be opened: its path is " + std::to_string(length) +
                      " bytes long, and the save file's library opens paths of at most " +
                      std::to_string(kLongestPath));
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    const int e = errno;
    if (e == ENOENT) return p;  // nothing there yet: a first start
    return refuse(status_of(SQLITE_CANTOPEN, e), "cannot be looked at (" + errno_text(e) + ")");
  }
  p.exists = true;
  if (!S_ISREG(st.st_mode))
    return refuse(StoreStatus::kNotAFile,
                  std::string("is ") + kind_of(st.st_mode) + ", not a save file");
  // Opening it tells what this user may do with it (a regular file opens without side effects);
  // a second look through the descriptor catches a file swapped in between.
  Fd fd(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  p.writable = static_cast<bool>(fd);
  if (!fd) fd = Fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    const int e = errno;
    return refuse(e == EACCES || e == EPERM ? StoreStatus::kNoAccess : status_of(SQLITE_OK, e),
                  "cannot be read (" + errno_text(e) + ")");
  }
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return refuse(StoreStatus::kNotAFile, "is not a regular file");
  return p;
}

bool folder_writable(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// A run that found the store read-only may have left its -wal and -shm read-only too (SQLite
// makes them with the store's mode), and they would refuse every later save once the store is
// writable again. They are this user's files: they get the store's mode back.
void make_companions_writable(const std::string& path) {
  struct stat db {};
  if (stat(path.c_str(), &db) != 0 || !(db.st_mode & S_IWUSR)) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string name = path + suffix;
    const Fd fd(open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & S_IWUSR))
      continue;
    if (fchmod(fd.get(), db.st_mode & 0666) == 0)
      log_warning("store: " + name + " was left read-only; it has the store's mode again");
  }
}

// A private copy of a store and its log, removed with the object.
class PrivateCopy {
 public:
  explicit PrivateCopy(const std::string& path) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vesk-read-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return;
    dir_ = pattern;  // made 0700 by mkdtemp: nothing can be planted in it
    file_ = dir_ + "/store.sqlite";
    fs::copy_file(path, file_, ec);
    if (!ec) fs::copy_file(path + "-wal", file_ + "-wal", ec);
    if (ec) file_.clear();
  }
  ~PrivateCopy() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  // Empty if no copy could be made.
  const std::string& file() const { return file_; }

 private:
  std::string dir_, file_;
};

// The newest committed save, without making anything beside the file. SQLite reads a log only
// through an index it keeps beside the file, which a folder that cannot be written cannot hold:
// a log with commits in it is read from a private copy, a store without one as immutable.
Opened read_without_writing(const std::string& path) {
  std::error_code ec;
  const std::string log = path + "-wal";
  if (fs::is_regular_file(log, ec) && fs::file_size(log, ec) > 0 && !ec) {
    const PrivateCopy copy(path);
    if (!copy.file().empty()) {
      Opened read = open_file(copy.file(), Mode::kCopy);
      read.conn = Connection{};  // closed before the copy goes
      return read;
    }
    log_warning("store: cannot copy " + path + " to read its log; reading it without the log");
  }
  return open_file(path, Mode::kImmutable);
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

class SqliteStore final : public BufferedStore {
 public:
  SqliteStore(Opened opened, std::string path, Lock lock, StoreStatus status)
      : BufferedStore(std::move(opened.values)),
        lock_(std::move(lock)),
        conn_(std::move(opened.conn)),
        path_(std::move(path)),
        status_(status),
        version_(opened.version),
        foreign_rows_(opened.foreign_rows) {
    note_log();
  }
  StoreStatus status() const override { return status_; }

 protected:
  void refresh() override {
    if (!conn_.db) return;
    int64_t version = 0;
    int rc = conn_.read_version(&version);
    if (rc == SQLITE_OK && version == version_) return;
    Values fresh;
    bool foreign = false;
    if (rc == SQLITE_OK) rc = conn_.read_all(fresh, &foreign);
    if (rc == SQLITE_OK) {
      values().swap(fresh);
      version_ = version;
      foreign_rows_ = foreign;
      refresh_failing_ = false;
    } else if (!refresh_failing_) {
      refresh_failing_ = true;  // said once: a broken read would otherwise repeat every frame
      log_error("store: cannot read " + path_ + ": " + sqlite3_errmsg(conn_.db.get()));
    }
  }

  bool save(std::span<const PendingWrites::Write> writes) override {
    bool fresh = false;
    if (!follow_the_path(&fresh)) return false;
    if (!fresh && !log_intact() && !open_again_after_losing_the_log(&fresh)) return false;
    sqlite3* db = conn_.db.get();
    sqlite3_stmt* upsert = conn_.upsert.get();
    auto put = [upsert](std::string_view key, int64_t value) {
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(upsert, 2, value);
      return step_once(upsert);
    };
    int rc = step_once(conn_.begin.get());
    // A store made again after its file was removed gets everything this run knows, not only
    // this frame's writes: the consent flags were saved long before the progress.
    if (fresh)
      for (auto it = values().begin(); rc == SQLITE_DONE && it != values().end(); ++it)
        rc = put(it->first, it->second);
    // Rows of a form the game never writes (a BLOB key spelled like one of ours) go at the
    // first save after they were found.
    if (rc == SQLITE_DONE && foreign_rows_) rc = step_once(conn_.delete_foreign.get());
    for (size_t i = 0; rc == SQLITE_DONE && i < writes.size(); ++i)
      rc = put(writes[i].key, writes[i].value);
    if (rc == SQLITE_DONE) rc = step_once(conn_.commit.get());
    if (rc == SQLITE_DONE) {
      foreign_rows_ = false;
      note_log();
      return true;
    }
    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) step_once(conn_.rollback.get());
    log_error("store: cannot commit " + std::to_string(writes.size()) + " writes to " + path_ +
              ": " + why + " (kept for the next commit)");
    return false;
  }

 private:
  // The open file must still be the one the path names: a store removed or replaced while the
  // game runs would take every later save into a file that nothing reads. Then the store is
  // opened again at the path (*fresh when that made a new one); false, with one error line, if
  // that cannot be done.
  bool follow_the_path(bool* fresh) {
    int moved = 0;
    if (conn_.db && (sqlite3_file_control(conn_.db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) !=
                         SQLITE_OK ||
                     !moved))
      return true;
    const std::string what = "store: " + path_ + " was removed or replaced while the game ran";
    if (conn_.db) {
      // Nothing of the old file may be folded into, or removed from, the path's new one.
      sqlite3_db_config(conn_.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      conn_ = Connection{};
    }
    // The lock was on the file that went: the one the path names now must be locked before
    // anything is read from it or written to it.
    if (!lock_still_named(lock_, path_)) {
      Lock again = take_lock(path_);
      if (again.state != Lock::kHeld) {
        log_error(what + " and " + again.why + "; not saved");
        return false;
      }
      lock_ = std::move(again);
    }
    const Probe found = probe(path_);
    Opened reopened = found.refused ? failed(Fault::kUnusable, SQLITE_CANTOPEN, nullptr, found.why)
                                    : open_file(path_, Mode::kWrite);
    if (reopened.fault != Fault::kNone) {
      log_error(what + " and cannot be made again (" + reopened.why + "); not saved");
      return false;
    }
    *fresh = reopened.created;
    // A file put in its place holds saves of its own; this frame's writes go over them.
    if (!reopened.created) values().swap(reopened.values);
    conn_ = std::move(reopened.conn);
    version_ = reopened.version;
    foreign_rows_ = reopened.foreign_rows;
    log_error(what + "; saving into " +
              (reopened.created ? "a new store made there" : "the store now there"));
    note_log();
    return true;
  }

  // The write-ahead log as the last commit left it. SQLite only ever grows it between
  // checkpoints (it starts over from its head, never shortens the file), so a log that is gone,
  // replaced or shorter was cut by something else, and the commits it held are lost to every
  // reader and to the next start.
  struct LogMark {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
  };
  std::string log_path() const {
    const char* main = conn_.db ? sqlite3_db_filename(conn_.db.get(), "main") : nullptr;
    return main ? std::string(sqlite3_filename_wal(main)) : path_ + "-wal";
  }
  void note_log() {
    struct stat st {};
    log_ = {};
    if (conn_.db && stat(log_path().c_str(), &st) == 0)
      log_ = {true, st.st_dev, st.st_ino, st.st_size};
  }
  bool log_intact() const {
    if (!log_.present || !conn_.db) return true;
    struct stat st {};
    return stat(log_path().c_str(), &st) == 0 && st.st_dev == log_.dev && st.st_ino == log_.ino &&
           st.st_size >= log_.size;
  }

  // The log was truncated, removed or replaced under the open store: the file as it stands
  // holds an older save, or none. It is opened afresh (the broken log is never folded into
  // it) and gets everything this run knows, so the save is whole on the disk again.
  bool open_again_after_losing_the_log(bool* fresh) {
    const std::string log = log_path();
    struct stat st {};
    const std::string what = "store: " + log +
                             (stat(log.c_str(), &st) != 0 ? " was removed"
                              : st.st_ino != log_.ino     ? " was replaced"
                                                          : " was cut short") +
                             " while the game ran, losing saves it held";
    sqlite3_db_config(conn_.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    conn_ = Connection{};
    // What is left of a cut log must not be replayed into the store at the next open.
    if (stat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == log_.dev &&
        st.st_ino == log_.ino)
      unlink(log.c_str());
    log_ = {};
    Opened reopened = open_file(path_, Mode::kWrite);
    if (reopened.fault != Fault::kNone) {
      log_error(what + "; the store cannot be opened again (" + reopened.why + "); not saved");
      return false;
    }
    conn_ = std::move(reopened.conn);
    version_ = reopened.version;
    foreign_rows_ = reopened.foreign_rows;
    *fresh = true;
    log_error(what + "; every saved value is written again");
    return true;
  }

  // Declared first so it goes last: the connection must be closed before the lock's descriptor.
  Lock lock_;
  Connection conn_;
  std::string path_;
  LogMark log_;
  StoreStatus status_;
  int64_t version_ = 0;
  bool foreign_rows_ = false;
  bool refresh_failing_ = false;
};

constexpr const char* kNotSaved = "; progress will not be saved this run";
constexpr const char* kNotUsed =
    "; it is left as it is, and progress will not be read or saved "
    "this run";

// Logs line and gives a store that reads values and saves nothing.
std::unique_ptr<Store> unsaved(StoreStatus status, const std::string& path, const std::string& line,
                               std::string why, Lock lock, Values values = {}) {
  log_error(line);
  return std::make_unique<UnsavedStore>(status, path, std::move(why), std::move(values),
                                        std::move(lock));
}

// The store as it can be read when it cannot be written.
std::unique_ptr<Store> read_only(const std::string& path, bool exists, Lock lock,
                                 const std::string& why) {
  const std::string where = "store: " + path;
  if (!exists)
    return unsaved(StoreStatus::kReadOnly, path,
                   where + " cannot be made (" + why + ")" + kNotSaved,
                   "its folder cannot be written", std::move(lock));
  Opened read = read_without_writing(path);
  if (read.fault == Fault::kNone)
    return unsaved(StoreStatus::kReadOnly, path, where + " is read-only (" + why + ")" + kNotSaved,
                   "it is read-only", std::move(lock), std::move(read.values));
  if (read.fault == Fault::kUnusable)
    return unsaved(status_of(read.code, read.sys_errno), path,
                   where + " cannot be read (" + read.why + ")" + kNotUsed, read.why,
                   std::move(lock));
  return unsaved(StoreStatus::kDamaged, path,
                 where + " is not a store this game can read (" + read.why +
                     ") and cannot be moved aside (" + why + ")" + kNotUsed,
                 "it cannot be read", std::move(lock));
}

}  // namespace

std::unique_ptr<Store> open_store(const std::string& path) {
  const std::string where = "store: " + path;
  const Probe found = probe(path);
  if (found.refused)
    return unsaved(found.status, path, where + " " + found.why + kNotUsed, found.why, {});

  Lock lock = take_lock(path);
  switch (lock.state) {
    case Lock::kHeld:
      break;
    case Lock::kNoLocks: {
      // Saving without the lock would let a second copy write beside this one; reading
      // without it could read a save half made by that copy.
      const std::string why = lock.why;
      return unsaved(StoreStatus::kCannotOpen, path, where + ": " + why + kNotUsed, why,
                     std::move(lock));
    }
    case Lock::kInUse: {
      const std::string why = lock.why;
      return unsaved(StoreStatus::kInUse, path,
                     where + " is in use: " + why +
                         "; this copy will not read or save progress, and the file is left alone",
                     "another copy of the game is using it", std::move(lock));
    }
    case Lock::kFolderFixed: {
      const std::string why = lock.why;
      return read_only(path, found.exists, std::move(lock), why);
    }
    case Lock::kRefused: {
      const std::string why = lock.why;
      return unsaved(status_of(SQLITE_CANTOPEN, lock.error), path, where + ": " + why + kNotUsed,
                     why, std::move(lock));
    }
  }
  if (found.exists && !found.writable)
    return read_only(path, true, std::move(lock), "the file cannot be written");

  make_companions_writable(path);
  Opened first = open_file(path, Mode::kWrite);
  switch (first.fault) {
    case Fault::kNone:
      return std::make_unique<SqliteStore>(std::move(first), path, std::move(lock),
                                           StoreStatus::kReady);
    case Fault::kNotUnderstood:
      return unsaved(
          StoreStatus::kDamaged, path,
          where + " is this game's store in a form it cannot use (" + first.why + ")" + kNotUsed,
          first.why, std::move(lock));
    case Fault::kUnusable: {
      const int primary = first.code & 0xff;
      // A folder that cannot take the log, though a lock file is there from an earlier run.
      if (found.exists && (primary == SQLITE_READONLY || !folder_writable(path)))
        return read_only(path, true, std::move(lock), first.why);
      return unsaved(status_of(first.code, first.sys_errno), path,
                     where + " cannot be opened (" + first.why + ")" + kNotUsed, first.why,
                     std::move(lock));
    }
    case Fault::kNotOurs:
      break;
  }

  // Something else lives there; with the lock held, no copy of the game is making it just now.
  const std::string what = where + " is not this game's store (" + first.why + ")";
  std::string error;
  const std::string aside = move_aside(path, &error);
  if (aside.empty())
    return unsaved(StoreStatus::kDamaged, path,
                   what + " and cannot be moved aside (" + error + ")" + kNotUsed,
                   "it cannot be moved aside", std::move(lock));
  // The lock went with the file moved aside: the fresh one at the path is locked before it is
  // made a store, or a copy starting now could take it too.
  Lock again = take_lock(path);
  if (again.state != Lock::kHeld)
    return unsaved(again.state == Lock::kInUse ? StoreStatus::kInUse : StoreStatus::kCannotOpen,
                   path, what + "; moved it to " + aside + " but " + again.why + kNotSaved,
                   again.why, std::move(again));
  lock = std::move(again);
  Opened fresh = open_file(path, Mode::kWrite);
  if (fresh.fault != Fault::kNone)
    return unsaved(status_of(fresh.code, fresh.sys_errno), path,
                   what + "; moved it to " + aside + " but cannot start a fresh one (" + fresh.why +
                       ")" + kNotSaved,
                   fresh.why, std::move(lock));
  log_error(what + "; moved it to " + aside + " and started a fresh one");
  return std::make_unique<SqliteStore>(std::move(fresh), path, std::move(lock),
                                       StoreStatus::kStartedAfresh);
}

std::unique_ptr<Store> open_memory_store() { return std::make_unique<MemoryStore>(); }

}  // namespace vesk
