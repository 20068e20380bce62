/*
 * Turns a sound number into one playback: play_se looks up the world's player, PlaySE checks the
 * switch and the range, and SoundEffectPlayer hands the clip to the audio service if it has one.
 */
#include "game/sound/vesk_audio_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/services/audio.h"

namespace vesk {

VESK_TYPE(veskAudioManager, VESK_FIELD(clip), VESK_FIELD(se))

void SoundEffectPlayer::play_one_shot(Clip c, int number) const {
  if (audio) audio->play_effect(c, number);
}

void veskAudioManager::on_create() {
  // A copy whose claim is refused never receives the audio service, so it stays silent.
  if (!claim_instance(Duplicate::kComponent)) return;
  Player_SE.audio = services().audio;
}

void veskAudioManager::PlaySE(int soundNumber) {
  if (!se) return;
  // With three clips, 0 to 2 pass while -1 and 3 are logged.
  if (soundNumber < 0 || soundNumber >= static_cast<int>(clip.size())) {
    log_error("veskAudioManager: no clip for sound number " + std::to_string(soundNumber) +
              " (clips 0 to " + std::to_string(static_cast<int>(clip.size()) - 1) + ")");
    return;
  }
  Player_SE.play_one_shot(clip[soundNumber], soundNumber);
}

void play_se(World& world, int soundNumber) {
  if (veskAudioManager* player = veskAudioManager::Instance(world)) player->PlaySE(soundNumber);
}

}  // namespace vesk
