// The save in the browser: the SQLite store in a folder in memory (/save), which the page's
// loader filled from IndexedDB before main ran and writes back to it after every commit that
// wrote (boot.js, one transaction holding the whole folder).
//
// A commit cannot wait for IndexedDB (the frame loop may not block), so the store says where
// its commits stand (landing()): on their way until the browser's transaction completes,
// landed then, failed if it aborted or errored. The game says "Saved." only once landed.
// One tab of the page is the writer (a Web Lock held for the page's life); a second tab finds
// the save in use, reads nothing and writes nothing, as a second copy on the desktop does.
#pragma once
#include <memory>
#include <string>

#include "engine/services/store.h"

namespace vesk {

// The folder the loader fills; the store file lives in it.
inline constexpr const char* kWebSaveFolder = "/save";

class IdbStore final : public Store {
 public:
  explicit IdbStore(std::unique_ptr<Store> inner);
  int64_t get(std::string_view key) override { return inner_->get(key); }
  void set(std::string_view key, int64_t value) override { inner_->set(key, value); }
  bool commit() override;
  bool has_pending() const override { return inner_->has_pending(); }
  // Without the browser's storage nothing was read and nothing will be kept; in a second tab
  // the save is in use. After a write-back failed, and until one lands again, the storage
  // that took the save is gone or full, and the game says so at its next notice.
  StoreStatus status() const override;
  bool lands_later() const override { return true; }
  Landing landing() const override;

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
