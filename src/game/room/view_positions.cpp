/*
 * Turns view and close-up numbers into operation names and strip positions, refusing a number out
 * of range before the strip is touched.
 */
#include "game/room/view_positions.h"

#include <cstdio>

#include "engine/log.h"

namespace vesk {

static_assert(closeup_index(10, 12) == kCloseupCount - 1);
// Items 1 to 7 take indices 0 to 20.
static_assert(closeup_index(8, 1) == 21);

std::string view_op_name(int view) {
  char name[16];
  std::snprintf(name, sizeof name, "STAGE%03d", view);
  return name;
}

std::string closeup_op_name(int index) {
  // Index 22 loses 3 for each of items 1 to 7, leaving 1 at item 8: ITEM8_2.
  int item = 1;
  while (item < kItemCount && index >= closeups_of(item)) index -= closeups_of(item++);
  return "ITEM" + std::to_string(item) + "_" + std::to_string(index + 1);
}

void show_view_on(const Ref<Object>& strip, int view) {
  if (!valid_view(view)) {
    log_error("no view " + std::to_string(view));
    return;
  }
  if (Object* o = strip.get()) o->set_position(view_position(view));
}

void show_closeup_on(const Ref<Object>& strip, int index) {
  if (!valid_closeup(index)) {
    log_error("no close-up " + std::to_string(index));
    return;
  }
  if (Object* o = strip.get()) o->set_position(closeup_position(index));
}

}  // namespace vesk
