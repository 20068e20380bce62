// A scene's music as a field of the component that plays it: the engine's music player with
// an authored clip, starting volume and looping. It falls silent when its owner goes.
//
// In a scene file the field is the clip alone, or the clip with its volume and looping:
//   Player_BGM = "sound/bgm_room.wav"              -- volume 1, looping
//   Player_BGM = ["sound/bgm_room.wav", 0.6]       -- looping
//   Player_BGM = ["sound/bgm_room.wav", 0.6, false]
#pragma once
#include <string>
#include <string_view>

#include "engine/reflect.h"
#include "engine/resource.h"

namespace vesk {

class Audio;

class MusicPlayer {
 public:
  Clip clip;
  float volume = 1;  // at open; later changes go through set_volume and are not kept here
  bool loop = true;

  MusicPlayer() = default;
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Makes the engine's player (named in the trace); a second call does nothing. Without an
  // audio service every other call does nothing.
  void open(Audio* audio, std::string_view name);
  // From the beginning of the clip, also when it already plays.
  void play();
  void stop();
  bool playing() const;
  float current_volume() const;
  void set_volume(float v);  // 0..1; a NaN is ignored

 private:
  Audio* audio_ = nullptr;
  int player_ = -1;
};

std::string set_field(MusicPlayer& out, const SceneValue& v, LoadContext& ctx);

}  // namespace vesk
