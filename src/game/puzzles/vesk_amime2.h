// Scripted sequence 2, played once: flag 110 first, view 84, then PANEL1 .. PANEL9 vanish on
// the timetable with their sounds, and view 83 after 14 s.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class VeskAmime2 : public Component {
 public:
  VESK_COMPONENT(VeskAmime2)
  Ref<Object> PanelRooms;
  Ref<Object> PANEL1, PANEL2, PANEL3, PANEL4, PANEL5, PANEL6, PANEL7, PANEL8, PANEL9;

  void Anime1();  // nothing once flag 110 is set

  // The steps.
  void mo1();
  void mo2();
  void mo3();
  void mo4();
  void mo5();
  void mo6();
  void mo7();
  void mo8();
  void mo9();
  void mo10();  // view 83

  void STAGE083();
  void STAGE084();
};

}  // namespace vesk
