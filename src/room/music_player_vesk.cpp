/*
 * Ties a music player of the audio service to the life of a component: made in on_create, stopped
 * on disable, released in the destructor. A player_ of -1 means none was made, and the calls then
 * do nothing.
 */
#include "room/music_player_vesk.h"

#include "platform/audio.h"
#include "platform/world.h"

namespace vesk {

VESK_TYPE(MusicPlayerVesk, VESK_FIELD(clip), VESK_FIELD(loop), VESK_FIELD(volume), VESK_OP(Play),
          VESK_OP(Stop))

// The audio service outlives the world and every component in it.
MusicPlayerVesk::~MusicPlayerVesk() {
  if (audio_ && player_ >= 0) audio_->release_music_player(player_);
}

void MusicPlayerVesk::on_create() {
  audio_ = services().audio;
  if (!audio_) return;
  // The player must exist before it can be set up. The fields are handed over only here, so
  // changing them later does not reach the player.
  player_ = audio_->make_music_player(object().name());
  audio_->music_set_clip(player_, clip);
  audio_->music_set_loop(player_, loop);
  audio_->music_set_volume(player_, volume);
}

void MusicPlayerVesk::on_disable() {
  if (playing()) Stop();
}

void MusicPlayerVesk::Play() {
  if (audio_ && player_ >= 0) audio_->music_play(player_);
}

void MusicPlayerVesk::Stop() {
  if (audio_ && player_ >= 0) audio_->music_stop(player_);
}

bool MusicPlayerVesk::playing() const {
  return audio_ && player_ >= 0 && audio_->music_playing(player_);
}

}  // namespace vesk
