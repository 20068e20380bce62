// The save in the browser: the SQLite store in a folder that page.js mounts on IndexedDB
// (IDBFS) before main runs. SQLite writes to memory; a commit that wrote something then writes
// the folder back to IndexedDB and returns only when that finished, so commit() means what it
// means on a disk: true once the save would survive a reload. The frame loop waits meanwhile
// (Asyncify, on this one call path only; see CMakeLists.txt), as a desktop waits for its disk.
// A write-back that fails makes the commit fail, and the save shows its could-not-save notice.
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

 private:
  std::unique_ptr<Store> inner_;
};

// The store at kWebSaveFolder/store.sqlite, written back after every commit that wrote.
std::unique_ptr<Store> open_web_store();

}  // namespace vesk
