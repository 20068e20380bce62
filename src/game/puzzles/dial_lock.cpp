/*
 * Keeps one digit per dial in buttonNumber and opens the lock when they match the combination. A
 * press goes through push, which plays the dial sound and has ChangeButtonNumberL(int) step the
 * digit and swap its picture; the float overload joins the same path after its range check.
 * AnswerButton compares the digits, then asks the guard flag, then writes the opening flag and
 * moves PanelRooms through show_target.
 */
#include "game/puzzles/dial_lock.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/view_positions.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_BASE_TYPE(DialLock, VESK_FIELD(PanelRooms), VESK_FIELD(boxButton), VESK_FIELD(boxPicture),
               VESK_FIELD(combination), VESK_OP(PushBotton1), VESK_OP(PushBotton2),
               VESK_OP(PushBotton3), VESK_OP(AnswerButton), VESK_OP_ARG(ChangeButtonNumberL))

namespace {
constexpr int kDialSound = 3;
constexpr int kOpenSound = 4;
constexpr int kRefuseSound = 5;
constexpr int kDigits = 10;
}  // namespace

// The design is held by reference, so it must outlive the lock. buttonNumber gets its size here
// and keeps it, which is why design_.dials can bound every index into it.
DialLock::DialLock(const LockDesign& design)
    : boxButton(design.dials),
      boxPicture(kDigits),
      design_(design),
      buttonNumber(design.dials, NUMBER0) {}

void DialLock::on_create() {
  if (static_cast<int>(combination.size()) != design_.dials)
    log_error(type().name + " on " + object().name() + ": the combination has " +
              std::to_string(combination.size()) + " digits for " + std::to_string(design_.dials) +
              " dials; it never opens");
}

void DialLock::on_start() {
  for (int& digit : buttonNumber) digit = NUMBER0;
}

void DialLock::PushBotton1() { push(0); }
void DialLock::PushBotton2() { push(1); }
void DialLock::PushBotton3() { push(2); }

void DialLock::push(int dial) {
  play_se(world(), kDialSound);
  ChangeButtonNumberL(dial);
}

void DialLock::ChangeButtonNumberL(int buttonNo) {
  if (buttonNo < 0 || buttonNo >= design_.dials) {
    log_error(type().name + ": no dial " + std::to_string(buttonNo));
    return;
  }
  int& digit = buttonNumber[buttonNo];
  // A dial on 9 steps to 10, which is no digit, and goes back to 0.
  if (++digit >= kDigits) digit = NUMBER0;
  if (buttonNo >= static_cast<int>(boxButton.size()) ||
      digit >= static_cast<int>(boxPicture.size()))
    return;  // the scene gave no button or picture for it; the digit still counts
  if (Object* button = boxButton[buttonNo].get())
    if (UiImage* image = button->get<UiImage>()) image->picture = boxPicture[digit];
}

void DialLock::ChangeButtonNumberL(float buttonNo) {
  // A NaN or a number beyond int's range has no int to become.
  if (!(buttonNo >= 0 && buttonNo < static_cast<float>(design_.dials))) {
    log_error(type().name + ": no dial " +
              (std::isnan(buttonNo) ? "NaN" : std::to_string(buttonNo)));
    return;
  }
  // The cast drops a fraction, so 1.7 turns dial 1.
  ChangeButtonNumberL(static_cast<int>(buttonNo));
}

void DialLock::AnswerButton() {
  // The length is tested first: with a combination of the wrong size the loop never starts, so it
  // cannot index past the end.
  bool right = static_cast<int>(combination.size()) == design_.dials;
  for (int i = 0; right && i < design_.dials; ++i) right = buttonNumber[i] == combination[i];
  if (right && design_.guard != kNoLockFlag) {
    veskFlagManager* progress = veskFlagManager::Instance(world());
    // Without a flag manager the answer gets neither sound and the view stays.
    if (!progress) return;
    right = progress->flags[design_.guard];
  }
  if (!right) {
    play_se(world(), kRefuseSound);
    return;
  }
  if (design_.sets != kNoLockFlag) {
    veskFlagManager* progress = veskFlagManager::Instance(world());
    if (!progress) return;
    progress->flags[design_.sets] = true;
  }
  play_se(world(), kOpenSound);
  show_target();
}

void DialLock::show_target() { show_view_on(PanelRooms, design_.view); }

}  // namespace vesk
