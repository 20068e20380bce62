// The hint window: one page per stage of the walkthrough, the children of HintPages in order.
// It opens at the first stage the player has not done, read from the progress flags, and
// marks the pages already done; each page keeps its hints covered until asked: first a nudge
// (HintN), then the answer (HintAnswerN).
// The arrows turn the pages, wrapping round at either end; PageNumber reads "n / N".
#pragma once
#include <span>
#include <vector>

#include "engine/reflect.h"

namespace vesk {

class UiLabel;

class HintPagesVesk : public Component {
 public:
  VESK_COMPONENT(HintPagesVesk)
  Ref<Object> HintPages;
  Ref<UiLabel> PageNumber;
  // The reveal button, and its two faces: "show a hint" and "show the answer". The button
  // goes once the page's answer is up.
  Ref<Object> RevealButton;
  Ref<Object> RevealHint;
  Ref<Object> RevealAnswer;
  // Shown over a page whose stage the player has done.
  Ref<Object> SolvedMark;

  void on_start() override;
  void OpenAtStage();  // bound to the buttons that open the window, before the slide
  void NextPage();
  void PrevPage();
  void Reveal();  // the next covered hint of the page shown
  int page() const { return page_; }

  // The stage, from 0, of a game whose progress flags are `flags`: the first step of the
  // walkthrough not yet done.
  static int stage_of(std::span<const bool> flags);
  // Whether stage `stage` (from 0) is done, by its own flags or by what it led to.
  static bool stage_done(std::span<const bool> flags, int stage);

 private:
  void show(int page);
  int page_ = 0;
  std::vector<int> revealed_;
};

}  // namespace vesk
