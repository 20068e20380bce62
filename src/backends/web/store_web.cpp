#include "backends/web/store_web.h"

#include <emscripten.h>

#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"

namespace vesk {
namespace {

// The write-back's state lives in the loader (Module.veskSave, boot.js): one transaction at a
// time, another after it when commits came meanwhile.
// clang-format off
EM_JS(void, web_write_back, (), { Module.veskSave.write(); });
EM_JS(int, web_landing, (), { return Module.veskSave.landing(); });
EM_JS(int, web_writing_back, (), { return Module.veskSave.busy ? 1 : 0; });
EM_JS(int, web_save_mounted, (), { return Module.veskSave.mounted ? 1 : 0; });
EM_JS(int, web_save_in_use, (), { return Module.veskSave.inUse ? 1 : 0; });
// 0 well, 1 the last write-back failed, 2 it failed for want of room.
EM_JS(int, web_save_failure, (), {
  var s = Module.veskSave;
  return s.failed ? (s.quota ? 2 : 1) : 0;
});
EM_JS(int, web_write_backs, (), { return Module.veskSave.finished; });
// clang-format on

}  // namespace

IdbStore::IdbStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

bool IdbStore::commit() {
  bool wrote = inner_->has_pending();
  if (!inner_->commit()) return false;
  if (!wrote) return true;
  // Without the browser's storage, or in a second tab, nothing is written. A write-back that
  // failed is no reason not to try the next: it may land (room made, the database reopened).
  if (web_save_in_use() || !web_save_mounted()) {
    log_error("the save does not reach the browser's storage");
    return false;
  }
  web_write_back();
  return true;
}

StoreStatus IdbStore::status() const {
  if (web_save_in_use()) return StoreStatus::kInUse;
  if (!web_save_mounted()) return StoreStatus::kCannotOpen;
  // A failed write-back is tried again with the next commit, which may land.
  switch (web_save_failure()) {
    case 1:
      return StoreStatus::kCannotOpen;
    case 2:
      return StoreStatus::kDiskFull;
    default:
      return inner_->status();
  }
}

Store::Landing IdbStore::landing() const {
  switch (web_landing()) {
    case 0:
      return Landing::kLanded;
    case 1:
      return Landing::kOnTheWay;
    default:
      return Landing::kFailed;
  }
}

bool IdbStore::writing_back() { return web_writing_back() != 0; }

long IdbStore::write_backs() { return web_write_backs(); }

std::unique_ptr<Store> open_web_store() {
  return std::make_unique<IdbStore>(open_store(std::string(kWebSaveFolder) + "/store.sqlite"));
}

}  // namespace vesk
