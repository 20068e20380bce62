/*
 * The notice is looked up once at start; updates then sum frame times against Del_time.
 */
#include "game/screens/nowload.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(nowload, VESK_FIELD(Del_time))

void nowload::on_start() {
  loadingImg = Ref<Object>(world().find_active("NowLoading"));
  if (!loadingImg) log_error("nowload: no active object named NowLoading");
}

double nowload::next_update_due() const {
  const Object* notice = loadingImg.get();
  if (!notice || !notice->active_self()) return World::kNever;
  // With Del_time 3 and 2.5 summed, this is 0.5 seconds from now; the clamp keeps it out of the
  // past.
  return world().time() + std::max(0.0, static_cast<double>(Del_time) - time);
}

void nowload::on_update() {
  Object* notice = loadingImg.get();
  if (!notice) return;
  time += static_cast<float>(world().frame_time());
  if (time > Del_time) notice->set_active(false);
}

}  // namespace vesk
