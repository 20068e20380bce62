// A looping room sound on its own scene object. It lives as long as the scene, whoever starts
// or stops it: at an ending the room controller goes first and the sound plays on through the
// fade, until the scene itself is left.
#pragma once
#include "engine/reflect.h"
#include "game/sound/music_player.h"

namespace vesk {

class MusicPlayerVesk : public Component {
 public:
  VESK_COMPONENT(MusicPlayerVesk)
  MusicPlayer player;  // named after this object in the trace

  // From the beginning of the clip, also when it already plays.
  void Play();
  void Stop();
  bool playing() const;

  void on_create() override;
  void on_disable() override;  // silent with its object
};

}  // namespace vesk
