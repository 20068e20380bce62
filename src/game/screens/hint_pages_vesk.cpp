#include "game/screens/hint_pages_vesk.h"

#include <iterator>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(HintPagesVesk, VESK_OP(OpenAtStage), VESK_OP(NextPage), VESK_OP(PrevPage),
          VESK_OP(Reveal), VESK_FIELD(HintPages), VESK_FIELD(PageNumber), VESK_FIELD(RevealButton),
          VESK_FIELD(RevealHint), VESK_FIELD(RevealAnswer), VESK_FIELD(SolvedMark))

namespace {

// Each stage is done when its own flags are all set, or when something it only led to has
// happened: one who opened the weather box never needs the magnifier. The last stage (the stove and
// the two ways out) never ends.
struct Stage {
  int own[2];
  int or_any[2];  // -1: none
};
constexpr Stage kStages[] = {
    {{kFlagPicked3, kFlagPicked3}, {-1, -1}},  // 1 the winding key out
    // 2 the music box: winding it leaves no flag (the key stays in hand), and nothing records
    // that the locker its doors are the clue to was opened, so the stage is done once the
    // lantern is out of the locker
    {{kFlagPicked4, kFlagPicked4}, {-1, -1}},
    {{kFlagPicked4, kFlagPicked4}, {-1, -1}},                    // 3 the locker, the lantern
    {{kFlagItem4SecondUse, kFlagItem4ThirdUse}, {-1, -1}},       // 4 the seal and the burner
    {{kFlagLock3Open, kFlagLock3Open}, {-1, -1}},                // 5 the switch cabinet open
    {{kFlagPicked2, kFlagPicked2}, {kFlagItem1FirstForm, -1}},   // 6 the magnifier
    {{kFlagItem1FirstForm, kFlagItem1FirstForm}, {-1, -1}},      // 7 the weather box, brass key
    {{kFlagPicked10, kFlagPicked10}, {-1, -1}},                  // 8 the journal from the desk
    {{kFlagPicked7, kFlagPicked7}, {-1, -1}},                    // 9 the crank from the seed box
    {{kFlagPicked6, kFlagPicked6}, {kFlagItem9Made, -1}},        // 10 the star box, the key bow
    {{kFlagItem10SecondForm, kFlagItem10SecondForm}, {-1, -1}},  // 11 the journal unlocked
    {{kFlagItem1SecondFormUsed, kFlagItem1SecondFormUsed}, {-1, -1}},  // 12 the trapdoor open
    {{kFlagPicked8, kFlagPicked8}, {-1, -1}},                          // 13 the coal taken
};
constexpr int kStageCount = static_cast<int>(std::size(kStages));

bool set(std::span<const bool> flags, int f) {
  return f >= 0 && static_cast<size_t>(f) < flags.size() && flags[static_cast<size_t>(f)];
}

}  // namespace

bool HintPagesVesk::stage_done(std::span<const bool> flags, int stage) {
  if (stage < 0 || stage >= kStageCount) return false;
  const Stage& s = kStages[stage];
  return (set(flags, s.own[0]) && set(flags, s.own[1])) || set(flags, s.or_any[0]) ||
         set(flags, s.or_any[1]);
}

int HintPagesVesk::stage_of(std::span<const bool> flags) {
  int stage = 0;
  while (stage < kStageCount && stage_done(flags, stage)) ++stage;
  return stage;
}

void HintPagesVesk::on_start() {
  if (Object* pages = HintPages.get()) revealed_.assign(pages->children().size(), 0);
  show(0);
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
  if (Object* mark = SolvedMark.get()) {
    veskFlagManager* m = veskFlagManager::Instance(world());
    mark->set_active(m && stage_done(m->flags, page_));
  }
  if (UiLabel* label = PageNumber.get())
    label->set_text(std::to_string(page_ + 1) + " / " + std::to_string(count));
}

}  // namespace vesk
