/*
 * Agree works through two managers it looks up in its world: without a GdManager nothing happens,
 * and without a FadeManager consent is still saved but no level loads.
 */
#include "consent/consent_stand_in.h"

#include "core/flags.h"
#include "core/gd_manager.h"
#include "screens/fade_manager.h"

namespace vesk {

VESK_TYPE(ConsentStandInTemporary, VESK_OP(Agree))

namespace {
constexpr float kToTitleSeconds = 3;
}

void ConsentStandInTemporary::Agree() {
  GdManager* consent = GdManager::Instance(world());
  if (!consent) return;
  consent->flags[kConsentDone] = true;
  save_consent(world());
  if (FadeManager* fader = FadeManager::Instance(world())) fader->LoadLevel("vesktitle", kToTitleSeconds);
}

}  // namespace vesk
