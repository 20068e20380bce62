// The progress store: the 256 progress flags, kept for the whole run. Their meanings are in
// core/flags.h, their stored form in save_progress / load_progress.
#pragma once
#include <array>

#include "game/core/flags.h"
#include "game/core/scene_singleton.h"

namespace vesk {

class veskFlagManager : public SceneSingleton<veskFlagManager> {
 public:
  VESK_COMPONENT(veskFlagManager)
  std::array<bool, kProgressFlagCount> flags{};

  // All flags false (new game, and before a continue loads them).
  void ResetFlags();
  // A copy in a later scene removes its whole object.
  void on_create() override;
};

}  // namespace vesk
