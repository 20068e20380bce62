#include "backends/web/store_web.h"

#include <emscripten.h>

#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"

namespace vesk {
namespace {

// The write-back's state lives in page.js (Module.veskSave): one FS.syncfs at a time, another
// after it when commits came meanwhile, and a bound on how long one may take.
// clang-format off
EM_JS(void, web_write_back, (), { Module.veskSave.writeBack(); });
// 1 while the save reaches the browser's storage: it was opened, and the last write-back did
// not fail.
EM_JS(int, web_save_healthy, (), { return Module.veskSave.healthy() ? 1 : 0; });
EM_JS(int, web_writing_back, (), { return Module.veskSave.busy ? 1 : 0; });
EM_JS(int, web_save_mounted, (), { return Module.veskSave.mounted ? 1 : 0; });
EM_JS(int, web_write_backs, (), { return Module.veskSave.finished; });
// clang-format on

}  // namespace

IdbStore::IdbStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

bool IdbStore::commit() {
  bool wrote = inner_->has_pending();
  if (!inner_->commit()) return false;
  if (!wrote) return true;
  web_write_back();
  if (!web_save_healthy()) {
    log_error("the save does not reach the browser's storage");
    return false;
  }
  return true;
}

StoreStatus IdbStore::status() const {
  if (!web_save_mounted()) return StoreStatus::kCannotOpen;
  return inner_->status();
}

bool IdbStore::writing_back() { return web_writing_back() != 0; }

long IdbStore::write_backs() { return web_write_backs(); }

std::unique_ptr<Store> open_web_store() {
  return std::make_unique<IdbStore>(open_store(std::string(kWebSaveFolder) + "/store.sqlite"));
}

}  // namespace vesk
