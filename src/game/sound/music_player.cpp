#include "game/sound/music_player.h"

#include <cmath>

#include "engine/services/audio.h"

namespace vesk {

// The audio service outlives the world and every component in it.
MusicPlayer::~MusicPlayer() {
  if (audio_ && player_ >= 0) audio_->release_music_player(player_);
}

void MusicPlayer::open(Audio* audio, std::string_view name) {
  if (!audio || player_ >= 0) return;
  audio_ = audio;
  player_ = audio_->make_music_player(name);
  audio_->music_set_clip(player_, clip);
  audio_->music_set_loop(player_, loop);
  audio_->music_set_volume(player_, volume);
}

void MusicPlayer::play() {
  if (player_ >= 0) audio_->music_play(player_);
}

void MusicPlayer::stop() {
  if (player_ >= 0) audio_->music_stop(player_);
}

bool MusicPlayer::playing() const { return player_ >= 0 && audio_->music_playing(player_); }

float MusicPlayer::current_volume() const {
  return player_ >= 0 ? audio_->music_volume(player_) : volume;
}

void MusicPlayer::set_volume(float v) {
  // Not a number: no clamp can place it (it would be kept as it is), so the volume stays.
  if (std::isnan(v)) return;
  if (player_ >= 0) audio_->music_set_volume(player_, v);
}

std::string set_field(MusicPlayer& out, const SceneValue& v, LoadContext& ctx) {
  if (v.kind != SceneValue::Kind::List) return set_field(out.clip, v, ctx);
  if (v.list.empty() || v.list.size() > 3)
    return "a music player is \"clip\", [\"clip\", volume] or [\"clip\", volume, loop]";
  std::string err = set_field(out.clip, v.list[0], ctx);
  if (err.empty() && v.list.size() > 1) err = set_field(out.volume, v.list[1], ctx);
  if (err.empty() && v.list.size() > 2) err = set_field(out.loop, v.list[2], ctx);
  return err;
}

}  // namespace vesk
