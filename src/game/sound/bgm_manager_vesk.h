// A scene's background music: its player, the volume window and the slider in it. Whether
// music plays is progress flag 149 (music off), so the choice follows the player from scene
// to scene and is saved with the game; the volume is not kept anywhere, and each scene starts
// at its player's authored volume.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/sound/music_player.h"

namespace vesk {

class BgmManagerVesk : public Component {
 public:
  VESK_COMPONENT(BgmManagerVesk)
  Ref<Object> BgmWindow;  // the volume window: shown at (0, 0, 0), hidden at (-4500, 0, 0)
  MusicPlayer Player_BGM;
  Ref<UiSlider> slider3;  // the volume, 0..1

  void BgmPlay();  // music on, from the start of the track
  void BgmStop();  // music off
  // For a slider event that passes its value.
  void SetVolume(float vol);
  // For the slider's own value-changed event: the volume from slider3.
  void click_slider();
  void OpenBgmWindow();
  void CloseBgmWindow();

  void on_create() override;
  // The slider shows the player's volume; then the music follows flag 149.
  void on_start() override;
};

}  // namespace vesk
