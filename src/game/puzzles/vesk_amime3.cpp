/*
 * Runs a short one-time scene from a single start call that claims its flag, shows view 96 and
 * schedules the four steps. Each step then acts on its own, with no state passed between them.
 */
#include "game/puzzles/vesk_amime3.h"

#include <array>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/puzzles/sequence_steps.h"
#include "game/room/view_positions.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(VeskAmime3, VESK_FIELD(PanelRooms), VESK_FIELD(PANEL1), VESK_FIELD(PANEL2),
          VESK_FIELD(PANEL3), VESK_OP(Anime3), VESK_OP(mo1), VESK_OP(mo2), VESK_OP(mo3),
          VESK_OP(mo4), VESK_OP(STAGE090), VESK_OP(STAGE096))

namespace {
constexpr int kStartSound = 7;
constexpr int kBigSound = 26;
// All four count from the start call, so the panels go three seconds apart and mo4 follows the
// last of them by one.
constexpr std::array<float, 4> kTimetable{2, 5, 8, 9};  // mo1 .. mo4

void hide(const Ref<Object>& o) {
  if (Object* p = o.get()) p->set_active(false);
}
}  // namespace

// The guard is set before anything else, so a second start during the run does nothing.
void VeskAmime3::Anime3() {
  veskFlagManager* progress = veskFlagManager::Instance(world());
  // A missing flag manager counts as already played: nothing is shown or scheduled.
  if (!progress || progress->flags[kFlagSequence3Started]) return;
  progress->flags[kFlagSequence3Started] = true;
  STAGE096();
  play_se(world(), kStartSound);
  play_se(world(), kBigSound);
  schedule_steps(*this, kTimetable);
}

void VeskAmime3::mo1() { hide(PANEL1); }
void VeskAmime3::mo2() { hide(PANEL2); }
void VeskAmime3::mo3() { hide(PANEL3); }
void VeskAmime3::mo4() { STAGE090(); }

void VeskAmime3::STAGE090() { show_view_on(PanelRooms, 90); }
void VeskAmime3::STAGE096() { show_view_on(PanelRooms, 96); }

}  // namespace vesk
