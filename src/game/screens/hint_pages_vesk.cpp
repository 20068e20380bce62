#include "game/screens/hint_pages_vesk.h"

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(HintPagesVesk, VESK_OP(OpenAtStage), VESK_OP(NextPage), VESK_OP(PrevPage),
          VESK_OP(Reveal), VESK_FIELD(HintPages), VESK_FIELD(PageNumber), VESK_FIELD(RevealButton),
          VESK_FIELD(RevealHint), VESK_FIELD(RevealAnswer))

namespace {

// Each stage ends when these flags are all set, in walkthrough order; the last stage (the
// stove and the two ways out) never ends.
struct StageEnd {
  int a, b;
};
constexpr StageEnd kStageEnds[] = {
    {kFlagPicked3, kFlagPicked3},                    // 1 the winding key out of the groove
    {kFlagUsedUp3, kFlagUsedUp3},                    // 2 the music box wound
    {kFlagPicked4, kFlagPicked4},                    // 3 the locker open, the lantern taken
    {kFlagItem4SecondUse, kFlagItem4ThirdUse},       // 4 the seal melted and the burner relit
    {kFlagLock3Open, kFlagLock3Open},                // 5 the switch cabinet open
    {kFlagPicked2, kFlagPicked2},                    // 6 the magnifier taken
    {kFlagItem1FirstForm, kFlagItem1FirstForm},      // 7 the weather box open, the brass key taken
    {kFlagPicked10, kFlagPicked10},                  // 8 the journal taken from the desk
    {kFlagPicked7, kFlagPicked7},                    // 9 the crank taken from the seed box
    {kFlagPicked6, kFlagPicked6},                    // 10 the star box open, the key bow taken
    {kFlagItem10SecondForm, kFlagItem10SecondForm},  // 11 the journal unlocked
    {kFlagItem1SecondFormUsed, kFlagItem1SecondFormUsed},  // 12 the trapdoor open
    {kFlagPicked8, kFlagPicked8},                          // 13 the coal taken
};

}  // namespace

int HintPagesVesk::stage_of(std::span<const bool> flags) {
  int stage = 0;
  for (const StageEnd& e : kStageEnds) {
    if (!(flags[static_cast<size_t>(e.a)] && flags[static_cast<size_t>(e.b)])) return stage;
    ++stage;
  }
  return stage;
}

void HintPagesVesk::on_start() {
  if (Object* pages = HintPages.get()) revealed_.assign(pages->children().size(), 0);
  show(0);
}

int HintPagesVesk::revealed(int page) const {
  return page >= 0 && page < static_cast<int>(revealed_.size()) ? revealed_[page] : 0;
}

void HintPagesVesk::OpenAtStage() {
  veskFlagManager* m = veskFlagManager::Instance(world());
  show(m ? stage_of(m->flags) : 0);
}

void HintPagesVesk::NextPage() { show(page_ + 1); }

void HintPagesVesk::PrevPage() { show(page_ - 1); }

void HintPagesVesk::Reveal() {
  if (page_ >= static_cast<int>(revealed_.size()) || revealed_[page_] >= 2) return;
  ++revealed_[page_];
  show(page_);
}

void HintPagesVesk::show(int page) {
  Object* pages = HintPages.get();
  if (!pages) return;
  const int count = static_cast<int>(pages->children().size());
  if (count == 0) return;
  if (static_cast<int>(revealed_.size()) != count) revealed_.resize(count, 0);
  page_ = ((page % count) + count) % count;
  const int shown = revealed_[page_];
  for (int i = 0; i < count; ++i) {
    Object& p = *pages->children()[i];
    p.set_active(i == page_);
    if (i != page_) continue;
    const std::string n = std::to_string(i + 1);
    if (Object* nudge = p.child("Hint" + n)) nudge->set_active(shown >= 1);
    if (Object* answer = p.child("HintAnswer" + n)) answer->set_active(shown >= 2);
  }
  if (Object* b = RevealButton.get()) b->set_active(shown < 2);
  if (Object* f = RevealHint.get()) f->set_active(shown == 0);
  if (Object* f = RevealAnswer.get()) f->set_active(shown == 1);
  if (UiLabel* label = PageNumber.get())
    label->set_text(std::to_string(page_ + 1) + " / " + std::to_string(count));
}

}  // namespace vesk
