/*
 * Reads one progress flag each frame and pushes its value to one list of objects and the opposite
 * to another, so clearing the flag reverts both.
 */
#include "game/inventory/flag_show_vesk.h"

#include <string>

#include "engine/log.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(FlagShowVesk, VESK_FIELD(flag), VESK_FIELD(shown), VESK_FIELD(hidden))

namespace {
bool valid_flag(int flag) { return flag >= 0 && flag < kProgressFlagCount; }

void follow(const std::vector<Ref<Object>>& objects, bool active) {
  for (const Ref<Object>& r : objects)
    if (Object* o = r.get()) o->set_active(active);
}
}  // namespace

void FlagShowVesk::on_create() {
  if (!valid_flag(flag))
    log_error("FlagShowVesk on " + object().name() + ": " + std::to_string(flag) +
              " is not a progress flag; it shows nothing");
}

void FlagShowVesk::on_update() {
  // The flag indexes a 256-element array, so -1, the default, or 256 has to stop here before the
  // read.
  if (!valid_flag(flag)) return;
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  const bool set = progress->flags[flag];
  follow(shown, set);
  follow(hidden, !set);
}

}  // namespace vesk
