// The room controller: shows the views and close-ups, takes the flag-dependent moves, picks up
// and uses items, runs the key sequence and starts the endings. Its state is the progress
// flags and the positions of the two strips.
//
// Its operations are one per view, STAGE001 .. STAGE210, one per close-up, ITEM1_1 ..
// ITEM10_12 (numbering in room/view_positions.h), one per row of the rule table in
// moves_vesk.cpp (the moves, pickups, uses, the room sound, saving and the key sequence's two
// delayed steps), and the two endings below.
#pragma once
#include "engine/reflect.h"
#include "game/room/music_player_vesk.h"

namespace vesk {

class MovesVesk : public Component {
 public:
  VESK_COMPONENT(MovesVesk)
  Ref<Object> PanelRooms;  // the strip of the 210 views
  Ref<Object> PanelItems;  // the strip of the 41 close-ups
  Ref<Object> Waku1, Waku2, Waku3, Waku4, Waku5, Waku6, Waku7, Waku8, Waku9, Waku10;
  Ref<MusicPlayerVesk> KANKISEN;  // the room sound
  Ref<Object> AOKAGI;             // taken away by the key sequence

  // What the generated view and close-up operations run.
  void show_view(int view);
  void show_closeup(int index);

  // Sound, fade to the ending scene, and the end of this controller with its pending calls.
  void GameEnding1();
  void GameEnding2();

  // The views and close-ups an operation would show with the flags as they are.
  void leads_to(const OpInfo& op, std::vector<Placement>& out) const override;

 private:
  void end_game(int sound, const char* scene);
};

}  // namespace vesk
