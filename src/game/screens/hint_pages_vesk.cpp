#include "game/screens/hint_pages_vesk.h"

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace vesk {

VESK_TYPE(HintPagesVesk, VESK_OP(NextPage), VESK_OP(PrevPage), VESK_FIELD(HintPages),
          VESK_FIELD(PageNumber))

void HintPagesVesk::on_start() { show(0); }

void HintPagesVesk::NextPage() { show(page_ + 1); }

void HintPagesVesk::PrevPage() { show(page_ - 1); }

void HintPagesVesk::show(int page) {
  Object* pages = HintPages.get();
  if (!pages) return;
  const int count = static_cast<int>(pages->children().size());
  if (count == 0) return;
  page_ = ((page % count) + count) % count;
  for (int i = 0; i < count; ++i) pages->children()[i]->set_active(i == page_);
  if (UiLabel* label = PageNumber.get())
    label->set_text(std::to_string(page_ + 1) + " / " + std::to_string(count));
}

}  // namespace vesk
