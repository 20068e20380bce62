/*
 * Plays a one-time scene by scheduling all its steps at the start and letting each one act alone.
 * Anime1 claims the progress flag, shows view 84 and passes the timetable to schedule_steps, which
 * calls mo1 to mo10 by name. The steps share no counter, so their order comes from the timetable
 * alone.
 */
#include "game/puzzles/vesk_amime2.h"

#include <array>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/puzzles/sequence_steps.h"
#include "game/room/view_positions.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(VeskAmime2, VESK_FIELD(PanelRooms), VESK_FIELD(PANEL1), VESK_FIELD(PANEL2),
          VESK_FIELD(PANEL3), VESK_FIELD(PANEL4), VESK_FIELD(PANEL5), VESK_FIELD(PANEL6),
          VESK_FIELD(PANEL7), VESK_FIELD(PANEL8), VESK_FIELD(PANEL9), VESK_OP(Anime1), VESK_OP(mo1),
          VESK_OP(mo2), VESK_OP(mo3), VESK_OP(mo4), VESK_OP(mo5), VESK_OP(mo6), VESK_OP(mo7),
          VESK_OP(mo8), VESK_OP(mo9), VESK_OP(mo10), VESK_OP(STAGE083), VESK_OP(STAGE084))

namespace {
constexpr int kSmallSound = 25;
constexpr int kBigSound = 26;
// Seconds from the start call, not gaps between steps: mo6 at 4 comes 1.5 s after mo5 at 2.5.
// Entry i belongs to step i + 1.
constexpr std::array<float, 10> kTimetable{0.5f, 1, 1.5f, 2, 2.5f, 4, 7, 10, 13, 14};  // mo1..mo10

void hide(const Ref<Object>& o) {
  // A panel the scene left unset is skipped, and the step's sound still plays.
  if (Object* p = o.get()) p->set_active(false);
}
}  // namespace

// The guard is set before anything else, so a second start during the run does nothing.
void VeskAmime2::Anime1() {
  veskFlagManager* progress = veskFlagManager::Instance(world());
  // Without a flag manager the sequence does not start at all.
  if (!progress || progress->flags[kFlagSequence2Started]) return;
  progress->flags[kFlagSequence2Started] = true;
  STAGE084();
  schedule_steps(*this, kTimetable);
}

void VeskAmime2::mo1() {
  hide(PANEL1);
  play_se(world(), kSmallSound);
}
void VeskAmime2::mo2() { hide(PANEL2); }
void VeskAmime2::mo3() {
  hide(PANEL3);
  play_se(world(), kSmallSound);
}
void VeskAmime2::mo4() { hide(PANEL4); }
void VeskAmime2::mo5() {
  hide(PANEL5);
  play_se(world(), kSmallSound);
}
void VeskAmime2::mo6() {
  hide(PANEL6);
  play_se(world(), kBigSound);
}
void VeskAmime2::mo7() { hide(PANEL7); }
void VeskAmime2::mo8() { hide(PANEL8); }
void VeskAmime2::mo9() { hide(PANEL9); }
void VeskAmime2::mo10() { STAGE083(); }

void VeskAmime2::STAGE083() { show_view_on(PanelRooms, 83); }
void VeskAmime2::STAGE084() { show_view_on(PanelRooms, 84); }

}  // namespace vesk
