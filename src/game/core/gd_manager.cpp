#include "game/core/gd_manager.h"

#include "tools/runner.h"

namespace vesk {

VESK_TYPE(GdManager, VESK_OP(ResetFlags))

void GdManager::ResetFlags() { flags.fill(false); }

void GdManager::on_create() { claim_instance(Duplicate::kObject); }

namespace {
// Scripts read and write the consent flags as "consent I".
const bool kScriptFlagsRegistered = [] {
  register_script_flags("consent", ScriptFlags{
                                       [](World& w) {
                                         GdManager* m = GdManager::Instance(w);
                                         return m ? static_cast<int>(m->flags.size()) : 0;
                                       },
                                       [](World& w, int i) {
                                         GdManager* m = GdManager::Instance(w);
                                         return m && m->flags[i];
                                       },
                                       [](World& w, int i, bool on) {
                                         if (GdManager* m = GdManager::Instance(w))
                                           m->flags[i] = on;
                                       },
                                   });
  return true;
}();
}  // namespace

}  // namespace vesk
