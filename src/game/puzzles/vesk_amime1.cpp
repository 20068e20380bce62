/*
 * Plays a timed panel sequence. Anime1 only starts it; the delayed steps then do the rest, sharing
 * no state but the panels' active flags.
 */
#include "game/puzzles/vesk_amime1.h"

#include <array>

#include "game/puzzles/sequence_steps.h"
#include "game/room/view_positions.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

// schedule_steps receives only a Component, so it reaches mo1 .. mo8 through the operations listed
// here.
VESK_TYPE(VeskAmime1, VESK_FIELD(PanelRooms), VESK_FIELD(PANEL1), VESK_FIELD(PANEL2),
          VESK_FIELD(PANEL3), VESK_FIELD(PANEL4), VESK_FIELD(PANEL5), VESK_FIELD(PANEL6),
          VESK_FIELD(PANEL7), VESK_OP(Anime1), VESK_OP(mo1), VESK_OP(mo2), VESK_OP(mo3),
          VESK_OP(mo4), VESK_OP(mo5), VESK_OP(mo6), VESK_OP(mo7), VESK_OP(mo8), VESK_OP(STAGE029),
          VESK_OP(STAGE030))

namespace {
constexpr int kStartSound = 7;
// Seconds from the start call, not from the previous step: mo3 runs at 3 s, not at 1+2+3 = 6.
constexpr std::array<float, 8> kTimetable{1, 2, 3, 4, 5, 6, 7, 8};  // mo1 .. mo8

void set_active(const Ref<Object>& o, bool on) {
  if (Object* p = o.get()) p->set_active(on);
}
}  // namespace

void VeskAmime1::Anime1() {
  STAGE030();
  play_se(world(), kStartSound);
  schedule_steps(*this, kTimetable);
}

void VeskAmime1::mo1() { set_active(PANEL1, false); }
void VeskAmime1::mo2() { set_active(PANEL2, false); }
void VeskAmime1::mo3() { set_active(PANEL3, false); }
void VeskAmime1::mo4() { set_active(PANEL4, false); }
void VeskAmime1::mo5() { set_active(PANEL5, false); }
void VeskAmime1::mo6() { set_active(PANEL6, false); }
void VeskAmime1::mo7() { set_active(PANEL7, false); }

// Anime1 does not reactivate panels, so this reset is what lets the next run begin with all seven.
void VeskAmime1::mo8() {
  STAGE029();
  for (const Ref<Object>* panel : {&PANEL1, &PANEL2, &PANEL3, &PANEL4, &PANEL5, &PANEL6, &PANEL7})
    set_active(*panel, true);
}

void VeskAmime1::STAGE029() { show_view_on(PanelRooms, 29); }
void VeskAmime1::STAGE030() { show_view_on(PanelRooms, 30); }

}  // namespace vesk
