/*
 * Counts presses and rewrites the caption each time; the second press gives "Pressed 2 times".
 */
#include "game/demo/demo_vesk.h"

#include <string>

namespace vesk {

VESK_TYPE(DemoVesk, VESK_FIELD(caption), VESK_OP(Press))

void DemoVesk::Press() {
  ++presses_;
  if (UiLabel* l = caption.get())
    l->set_text(presses_ == 1 ? "Pressed once" : "Pressed " + std::to_string(presses_) + " times");
}

}  // namespace vesk
