// The room controller: shows the views and close-ups, takes the flag-dependent moves, picks up
// and uses items, runs the key sequence and starts the endings. Its state is the progress
// flags and the positions of the two strips.
//
// Besides the operations below it has one operation per view, STAGE001 .. STAGE210, and one
// per close-up, ITEM1_1 .. ITEM10_12 (numbering in room/view_positions.h).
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

  // Moves whose target depends on the flags.
  void LRbox1vesk();
  void Idou01vesk();
  void Idou02vesk();
  void Idou03vesk();
  void Idou04vesk();
  void Idou05vesk();
  void Idou06quil();
  void Idou07vesk();  // the first call sets flag 108; later calls do nothing
  void Idou08vesk();
  void Idou09vesk();
  void Idou10quil();
  void Idou11vesk();
  void Idou12vesk();
  void Idou13vesk();
  void Idou14vesk();
  void Idou15vesk();
  void Idou16vesk();
  void Idou17vesk();
  void Idou18vesk();
  void Idou19vesk();
  void Idou20vesk();
  void Idou21vesk();
  void Idou22vesk();
  void Idou23vesk();
  void Idou24vesk();

  void MizuPlay();  // the room sound from the start
  void MizuStop();
  void Save();  // every progress flag to the store

  // Pickups: always act.
  void Item1get1vesk();
  void Item1get2vesk();  // item 1 back in its second form
  void Item2get1vesk();
  void Item3get1vesk();
  void Item4get1vesk();
  void Item5get1vesk();
  void Item6get1vesk();
  void Item7get1vesk();
  void Item8get1vesk();
  void Item9get1quil();  // item 9 without its pickup flag: it can be held but not used
  void Item10get1vesk();

  // Uses: act only with the item in hand and its pickup flag set.
  void Item1use1vesk();
  void Item1use2vesk();  // also schedules KAGI1 and KAGI2
  void Item1use3vesk();
  void Item2use1vesk();
  void Item3use1vesk();
  void Item4use1vesk();
  void Item4use2vesk();
  void Item4use3vesk();
  void Item5use1vesk();  // items 5 and 6 become item 9
  void Item6use1vesk();  // the same from item 6
  void Item7use1vesk();
  void Item8use1vesk();
  void Item9use1vesk();
  void Item10use1quil();  // tests flag 94, which nothing sets

  // The key sequence's two delayed steps.
  void KAGI1();
  void KAGI2();

  // Sound, fade to the ending scene, and the end of this controller with its pending calls.
  void GameEnding1();
  void GameEnding2();

  // The views and close-ups an operation would show with the flags as they are.
  void leads_to(const OpInfo& op, std::vector<Placement>& out) const override;

 private:
  void end_game(int sound, const char* scene);
};

}  // namespace vesk
