// The ending screen: its music unless the player switched music off, the no-network notice,
// the maker's pages and the way back to the title.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/sound/music_player.h"

namespace vesk {

class MoveEndVesk : public Component {
 public:
  VESK_COMPONENT(MoveEndVesk)
  Ref<Object> NetworkWindow;  // shown while the network is unreachable
  MusicPlayer EndBGM;

  void OnFollow();  // the maker's Twitter page
  void OnReview();  // this game's store page, to rate it
  void GamesApp();  // the maker's other games
  void OnTitle();   // fade back to the title

  void on_create() override;
  void on_start() override;
  // The network test; the first frame settles the notice as authored.
  void on_update() override;
  // The device's answer about the network is asked for again whenever a frame runs; a window
  // that sleeps wakes often enough for it (window_sdl.cpp).
  double next_update_due() const override { return World::kNever; }

 private:
  void open(std::string_view url);
};

}  // namespace vesk
