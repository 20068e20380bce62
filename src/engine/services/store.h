// The persistent key-value store: integers under string keys, a missing key reads 0.
// Writes are buffered and committed together at the end of the frame in one transaction, so a
// save of many keys is all or nothing even if the process dies halfway.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// What became of the saved progress when the store was opened, for the game to tell the player.
// Every state but kReady and kStartedAfresh means no commit will reach the disk this run, and
// the file found there (if any) is left exactly as it was.
enum class StoreStatus {
  kReady,          // progress read, saves reach the disk
  kStartedAfresh,  // the file was not a store of this game or was damaged: it was kept under
                   // another name and a new, empty store took its place
  kReadOnly,       // the file or its folder cannot be written: progress read, saves fail
  kInUse,          // another copy of the game (or another program) holds it: nothing read
  kNotAFile,       // the path names a folder, a device or a pipe: nothing read
  kNoAccess,       // the file may not be read by this user: nothing read
  kDiskFull,       // no room to open it: nothing read
  kDamaged,        // this game's file in a form it cannot read (or a newer version's): nothing
                   // read, left alone
  kCannotOpen,     // any other reason it cannot be opened (an I/O error, a missing folder)
};

// True when commits can reach the disk.
constexpr bool saves_reach_disk(StoreStatus s) {
  return s == StoreStatus::kReady || s == StoreStatus::kStartedAfresh;
}
// True when whatever the file holds was read; otherwise a save may be there unseen.
constexpr bool progress_was_read(StoreStatus s) {
  return saves_reach_disk(s) || s == StoreStatus::kReadOnly;
}

class Store {
 public:
  virtual ~Store() = default;
  virtual int64_t get(std::string_view key) = 0;
  virtual void set(std::string_view key, int64_t value) = 0;
  // Writes every pending set in one transaction; returns false (and logs) if it failed.
  virtual bool commit() = 0;
  virtual bool has_pending() const = 0;
  // Fixed when the store is opened (a store whose writes land later may learn more).
  virtual StoreStatus status() const { return StoreStatus::kReady; }

  // Where the writes committed so far stand on their way to lasting storage. A store that puts
  // them there within commit() has them landed when it returns; one whose storage finishes
  // later (a browser's) says so, and a save is told a success only once they have landed.
  enum class Landing { kLanded, kOnTheWay, kFailed };
  virtual bool lands_later() const { return false; }
  virtual Landing landing() const { return Landing::kLanded; }
};

}  // namespace vesk
