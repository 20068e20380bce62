// The consent store: the 2 consent flags, kept for the whole run. Loaded at every start by the
// splash and saved by the consent screen (save_consent / load_consent).
#pragma once
#include <array>

#include "game/core/flags.h"
#include "game/core/scene_singleton.h"

namespace vesk {

class GdManager : public SceneSingleton<GdManager> {
 public:
  VESK_COMPONENT(GdManager)
  std::array<bool, kConsentFlagCount> flags{};

  // Both flags false. The game never calls it: consent is only ever set and saved.
  void ResetFlags();
  // A copy in a later scene removes its whole object.
  void on_create() override;
};

}  // namespace vesk
