// The hint window's pages: the children of HintPages, one shown at a time, turned with the
// window's arrows (wrapping round at either end). PageNumber, when set, reads "n / N".
#pragma once
#include "engine/reflect.h"

namespace vesk {

class UiLabel;

class HintPagesVesk : public Component {
 public:
  VESK_COMPONENT(HintPagesVesk)
  Ref<Object> HintPages;
  Ref<UiLabel> PageNumber;

  void on_start() override;
  void NextPage();
  void PrevPage();
  int page() const { return page_; }

 private:
  void show(int page);
  int page_ = 0;
};

}  // namespace vesk
