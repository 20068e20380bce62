/*
 * Makes the consent flags reachable from scripts under the name "consent".
 */
#include "game/core/gd_manager.h"

namespace vesk {

VESK_TYPE(GdManager, VESK_OP(ResetFlags))

namespace {
const bool kScriptFlagsRegistered = GdManager::register_for_scripts("consent");
}  // namespace

}  // namespace vesk
