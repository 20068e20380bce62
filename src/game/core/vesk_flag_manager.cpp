#include "game/core/vesk_flag_manager.h"

#include "tools/runner.h"

namespace vesk {

VESK_TYPE(veskFlagManager, VESK_OP(ResetFlags))

void veskFlagManager::ResetFlags() { flags.fill(false); }

void veskFlagManager::on_create() { claim_instance(Duplicate::kObject); }

namespace {
// Scripts read and write the progress flags as "flag I".
const bool kScriptFlagsRegistered = [] {
  register_script_flags("flag", ScriptFlags{
                                    [](World& w) {
                                      veskFlagManager* m = veskFlagManager::Instance(w);
                                      return m ? static_cast<int>(m->flags.size()) : 0;
                                    },
                                    [](World& w, int i) {
                                      veskFlagManager* m = veskFlagManager::Instance(w);
                                      return m && m->flags[i];
                                    },
                                    [](World& w, int i, bool on) {
                                      if (veskFlagManager* m = veskFlagManager::Instance(w))
                                        m->flags[i] = on;
                                    },
                                });
  return true;
}();
}  // namespace

}  // namespace vesk
