/*
 * Opens and closes the dialog by moving it in slides of zero duration, and leaves the change of
 * scene to the fader.
 */
#include "game/screens/title_daiarogu.h"

#include "engine/world.h"
#include "game/screens/fade_manager.h"

namespace vesk {

VESK_TYPE(TitleDaiarogu, VESK_FIELD(Title1), VESK_OP(TitleBotton), VESK_OP(PushYesBot),
          VESK_OP(PushNoBot))

namespace {
constexpr float kToTitleSeconds = 2;
}  // namespace

void TitleDaiarogu::TitleBotton() {
  if (Object* d = Title1.get()) world().slide(*d, {0, 0, 0}, 0);
}

void TitleDaiarogu::PushYesBot() {
  if (FadeManager* fader = FadeManager::Instance(world()))
    fader->LoadLevel("vesktitle", kToTitleSeconds);
}

void TitleDaiarogu::PushNoBot() {
  // The dialog is moved 6500 units along x, not deactivated, so TitleBotton only has to move it
  // back.
  if (Object* d = Title1.get()) world().slide(*d, {6500, 0, 0}, 0);
}

}  // namespace vesk
