#include "game/screens/tenmetsu.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(Tenmetsu, VESK_FIELD(interval))

void Tenmetsu::on_start() { nextTime = static_cast<float>(world().time()); }

void Tenmetsu::on_update() {
  if (!(static_cast<float>(world().time()) > nextTime)) return;
  Object* batt = world().find_active("BATT");
  UiImage* img = batt ? batt->get<UiImage>() : nullptr;
  if (!img) {
    if (!reported_) log_error("Tenmetsu: no active object named BATT with an image");
    reported_ = true;
    return;
  }
  img->set_enabled(!img->enabled());
  nextTime += interval;
}

}  // namespace vesk
