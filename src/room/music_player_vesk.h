// A looping room sound on its own scene object: the engine's music player with an authored
// clip, started and stopped by the components that hold it. It falls silent with its object.
#pragma once
#include "platform/reflect.h"
#include "platform/resource.h"

namespace vesk {

class Audio;

class MusicPlayerVesk : public Component {
 public:
  VESK_COMPONENT(MusicPlayerVesk)
  MusicPlayerVesk() = default;
  ~MusicPlayerVesk() override;
  Clip clip;
  bool loop = true;
  float volume = 1;

  // From the beginning of the clip, also when it already plays.
  void Play();
  void Stop();
  bool playing() const;

  // Makes the engine's player, named after this object in the trace.
  void on_create() override;
  void on_disable() override;

 private:
  Audio* audio_ = nullptr;
  int player_ = -1;
};

}  // namespace vesk
