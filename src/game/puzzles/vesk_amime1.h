// Scripted sequence 1: view 30 with the seven doors shut, then PANEL1 .. PANEL7 open one a
// second. The open box stays up for as long as the player looks: they close it with view 30's
// back control. It can be replayed, also while a run is still going.
#pragma once
#include "engine/reflect.h"

namespace vesk {

class VeskAmime1 : public Component {
 public:
  VESK_COMPONENT(VeskAmime1)
  Ref<Object> PanelRooms;
  Ref<Object> PANEL1, PANEL2, PANEL3, PANEL4, PANEL5, PANEL6, PANEL7;

  void Anime1();  // start: the doors shut, view 30, sound 7, steps after 1 .. 8 s

  // The steps.
  void mo1();
  void mo2();
  void mo3();
  void mo4();
  void mo5();
  void mo6();
  void mo7();
  // The end of a run: the doors shut again, but only once the player has left view 30; the
  // view itself is never moved.
  void mo8();

  void STAGE029();
  void STAGE030();

 private:
  void set_doors(bool shut);
  bool on_view_30() const;
};

}  // namespace vesk
