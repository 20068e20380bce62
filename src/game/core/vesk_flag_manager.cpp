/*
 * Makes the progress flags reachable from scripts under the name "flag".
 */
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(veskFlagManager, VESK_OP(ResetFlags))

namespace {
const bool kScriptFlagsRegistered = veskFlagManager::register_for_scripts("flag");
}  // namespace

}  // namespace vesk
