// Scripted sequence 3, played once: flag 111 first, view 96 with sounds 7 and 26 together,
// then PANEL1 .. PANEL3 vanish at 2, 5 and 8 s, and view 90 at 9 s.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class VeskAmime3 : public Component {
 public:
  VESK_COMPONENT(VeskAmime3)
  Ref<Object> PanelRooms;
  Ref<Object> PANEL1, PANEL2, PANEL3;

  void Anime3();  // nothing once flag 111 is set

  // The steps.
  void mo1();
  void mo2();
  void mo3();
  void mo4();  // view 90

  void STAGE090();
  void STAGE096();
};

}  // namespace vesk
