#include "backends/web/store_web.h"

#include <emscripten.h>

#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"

namespace vesk {

// Writes the mounted folder back to IndexedDB and resumes when it is done (page.js bounds how
// long that may take): 1 if it was written, 0 if not.
// clang-format off
EM_ASYNC_JS(int, vesk_web_write_back, (), {
  return await Module.veskSave.writeBack();
});
// clang-format on

IdbStore::IdbStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

bool IdbStore::commit() {
  bool wrote = inner_->has_pending();
  if (!inner_->commit()) return false;
  if (!wrote) return true;
  if (vesk_web_write_back() == 0) {
    log_error("the save did not reach the browser's storage");
    return false;
  }
  return true;
}

std::unique_ptr<Store> open_web_store() {
  return std::make_unique<IdbStore>(open_store(std::string(kWebSaveFolder) + "/store.sqlite"));
}

}  // namespace vesk
