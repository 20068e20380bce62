// Sound: one effect player whose one-shot effects overlap, and any number of music players.
#pragma once
#include <string_view>

#include "engine/resource.h"

namespace vesk {

class Audio {
 public:
  virtual ~Audio() = default;
  // A sound file (WAV or OGG) under the content folder; empty handle and an error if missing.
  virtual Clip load_clip(std::string_view path) = 0;
  // Plays a clip once over whatever plays; `number` is the game's sound number for the trace.
  virtual void play_effect(Clip clip, int number) = 0;

  // Music players are small integers handed out by make_music_player.
  virtual int make_music_player(std::string_view name) = 0;
  virtual void music_set_clip(int player, Clip clip) = 0;
  virtual void music_play(int player) = 0;
  virtual void music_stop(int player) = 0;
  virtual bool music_playing(int player) const = 0;
  virtual void music_set_volume(int player, float volume) = 0;  // 0..1
  virtual float music_volume(int player) const = 0;
  virtual void music_set_loop(int player, bool loop) = 0;
  virtual void release_music_player(int player) = 0;
};

}  // namespace vesk
