// The save in the browser: the SQLite store in a folder that page.js mounts on IndexedDB
// (IDBFS) before main runs. SQLite writes to memory; after every commit that wrote something
// the folder is written back to IndexedDB, which the browser finishes some frames later.
//
// A commit cannot wait for that here (the frame loop may not block), so a commit reports what
// is known when it returns: it fails when the browser's storage could not be opened at all
// (the save would not survive a reload: the game shows its could-not-save notice at once), and
// after a write-back failed, until one succeeds again. The write-back of the commit itself is
// known only later; if it fails, the next save's notice tells.
#pragma once
#include <memory>
#include <string>

#include "engine/services/store.h"

namespace vesk {

// The folder page.js mounts; the store file lives in it.
inline constexpr const char* kWebSaveFolder = "/save";

class IdbStore final : public Store {
 public:
  explicit IdbStore(std::unique_ptr<Store> inner);
  int64_t get(std::string_view key) override { return inner_->get(key); }
  void set(std::string_view key, int64_t value) override { inner_->set(key, value); }
  bool commit() override;
  bool has_pending() const override { return inner_->has_pending(); }
  // Without the browser's storage nothing was read and nothing will be kept: the game says so
  // at the start, as for a save file that cannot be opened.
  StoreStatus status() const override;

  // Write-backs asked for and not finished yet (the browser test waits for none).
  static bool writing_back();
  // Write-backs finished so far, well or not.
  static long write_backs();

 private:
  std::unique_ptr<Store> inner_;
};

// The store at kWebSaveFolder/store.sqlite, written back after every commit that wrote.
std::unique_ptr<Store> open_web_store();

}  // namespace vesk
