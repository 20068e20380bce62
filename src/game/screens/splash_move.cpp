/*
 * Loads the consent flags, then lets a timer call the step that picks the next scene from them.
 */
#include "game/screens/splash_move.h"

#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/screens/fade_manager.h"

namespace vesk {

VESK_TYPE(splashMove, VESK_OP(Go1))

namespace {
constexpr float kSplashSeconds = 4;
}

void splashMove::on_start() {
  // Must come before Go1 runs, since Go1 chooses the scene by these flags.
  load_consent(world());
  invoke("Go1", kSplashSeconds);
}

void splashMove::Go1() {
  GdManager* consent = GdManager::Instance(world());
  if (!consent) return;
  const char* next = consent->flags[kConsentDone] ? "vesktitle" : "gdpr";
  if (FadeManager* fader = FadeManager::Instance(world())) fader->LoadLevel(next, 0);
}

}  // namespace vesk
