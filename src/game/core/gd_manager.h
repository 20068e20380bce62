// The consent store: the 2 consent flags, kept for the whole run. Loaded at every start by the
// splash and saved by the consent screen (save_consent / load_consent). The game never calls
// ResetFlags: consent is only ever set and saved.
#pragma once
#include "game/core/flag_array_manager.h"
#include "game/core/flags.h"

namespace vesk {

class GdManager : public FlagArrayManager<GdManager, kConsentFlagCount> {
 public:
  VESK_COMPONENT(GdManager)
};

}  // namespace vesk
