// The one sound-effect player: effects are chosen by number and play once, over whatever
// already plays. Every noise of the game goes through PlaySE.
#pragma once
#include <vector>

#include "engine/resource.h"
#include "game/core/scene_singleton.h"

namespace vesk {

class Audio;

// The engine's effect channel as a field of the player.
struct SoundEffectPlayer {
  Audio* audio = nullptr;
  void play_one_shot(Clip clip, int number) const;
};

class veskAudioManager : public SceneSingleton<veskAudioManager> {
 public:
  VESK_COMPONENT(veskAudioManager)
  SoundEffectPlayer Player_SE;
  std::vector<Clip> clip;  // clip n is the sound of number n
  bool se = true;          // effects on

  // Plays clip n once; nothing if effects are off. A number outside `clip` logs one error line
  // naming it and plays nothing.
  void PlaySE(int soundNumber);

  // A copy in a later scene removes only itself.
  void on_create() override;
};

// PlaySE on the single player; if there is none, its "is nothing" line and no sound.
void play_se(World& world, int soundNumber);

}  // namespace vesk
