// The progress store: the 256 progress flags, kept for the whole run. Their meanings are in
// core/flags.h, their stored form in save_progress / load_progress. ResetFlags clears them
// (new game, and before a continue loads them).
#pragma once
#include "game/core/flag_array_manager.h"
#include "game/core/flags.h"

namespace vesk {

class veskFlagManager : public FlagArrayManager<veskFlagManager, kProgressFlagCount> {
 public:
  VESK_COMPONENT(veskFlagManager)
};

}  // namespace vesk
