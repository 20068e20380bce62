/*
 * Connects a scene's music controls to its MusicPlayer and keeps the music-off flag in step with
 * them. on_create opens the player that on_start then reads for the slider's first position,
 * before playing or stopping by the flag. The On and Off operations change player and flag
 * together, while the two volume operations change the player alone.
 */
#include "game/sound/bgm_manager_vesk.h"

#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(BgmManagerVesk, VESK_FIELD(BgmWindow), VESK_FIELD(Player_BGM), VESK_FIELD(slider3),
          VESK_OP(BgmPlay), VESK_OP(BgmStop), VESK_OP_ARG(SetVolume), VESK_OP(click_slider),
          VESK_OP(OpenBgmWindow), VESK_OP(CloseBgmWindow))

namespace {
constexpr int kClickSound = 8;
constexpr float kSlideSeconds = 0.8f;
}  // namespace

void BgmManagerVesk::on_create() { Player_BGM.open(services().audio, object().name()); }

void BgmManagerVesk::on_start() {
  if (UiSlider* s = slider3.get()) s->set_value(Player_BGM.current_volume());
  veskFlagManager* m = veskFlagManager::Instance(world());
  // Without a flag manager the music is neither started nor stopped here, though the slider has
  // already been set.
  if (!m) return;
  if (m->flags[kFlagBgmOff])
    Player_BGM.stop();
  else
    Player_BGM.play();
}

void BgmManagerVesk::BgmPlay() {
  // The player comes first and needs no flag manager; without one the music still starts, but the
  // choice is not recorded.
  Player_BGM.play();
  if (veskFlagManager* m = veskFlagManager::Instance(world())) m->flags[kFlagBgmOff] = false;
}

void BgmManagerVesk::BgmStop() {
  Player_BGM.stop();
  if (veskFlagManager* m = veskFlagManager::Instance(world())) m->flags[kFlagBgmOff] = true;
}

void BgmManagerVesk::SetVolume(float vol) { Player_BGM.set_volume(vol); }

void BgmManagerVesk::click_slider() {
  if (UiSlider* s = slider3.get()) Player_BGM.set_volume(s->value);
}

void BgmManagerVesk::OpenBgmWindow() {
  play_se(world(), kClickSound);
  if (Object* w = BgmWindow.get()) world().slide(*w, {0, 0, 0}, kSlideSeconds);
}

void BgmManagerVesk::CloseBgmWindow() {
  play_se(world(), kClickSound);
  if (Object* w = BgmWindow.get()) world().slide(*w, {-4500, 0, 0}, kSlideSeconds);
}

}  // namespace vesk
