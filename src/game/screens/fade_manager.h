// The one scene-transition fader: every scene change darkens the screen to black over an
// interval, loads the scene while it is black and brightens it again over the same interval.
#pragma once
#include <string>
#include <string_view>

#include "engine/resource.h"
#include "engine/routine.h"
#include "game/core/scene_singleton.h"

namespace vesk {

class FadeManager : public SceneSingleton<FadeManager> {
 public:
  VESK_COMPONENT(FadeManager)
  Picture blackTexture;  // drawn tinted black over the whole screen while fading
  float fadeAlpha = 0;   // opacity of the overlay, 0 clear to 1 black
  bool isFading = false;

  // Starts a transition to `scene`; its first step runs before this returns. It neither waits
  // for, refuses nor cancels a transition already running.
  void LoadLevel(std::string_view scene, float interval);

  // A copy in a later scene removes only itself; the single one makes its texture.
  void on_create() override;
  void on_overlay() override;

 private:
  Routine TransScene(std::string scene, float interval);
};

}  // namespace vesk
