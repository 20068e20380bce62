// Scripted sequence 1: view 30, then PANEL1 .. PANEL7 vanish one a second, then view 29 with
// all seven back. It can be replayed, also while a run is still going.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class VeskAmime1 : public Component {
 public:
  VESK_COMPONENT(VeskAmime1)
  Ref<Object> PanelRooms;
  Ref<Object> PANEL1, PANEL2, PANEL3, PANEL4, PANEL5, PANEL6, PANEL7;

  void Anime1();  // start: view 30, sound 7, steps after 1 .. 8 s

  // The steps.
  void mo1();
  void mo2();
  void mo3();
  void mo4();
  void mo5();
  void mo6();
  void mo7();
  void mo8();  // view 29, then PANEL1 .. PANEL7 active again

  void STAGE029();
  void STAGE030();
};

}  // namespace vesk
