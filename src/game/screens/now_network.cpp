#include "game/screens/now_network.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(NowNetwork, VESK_FIELD(interval))

void NowNetwork::on_start() { nextTime = static_cast<float>(world().time()); }

void NowNetwork::on_update() {
  if (!(static_cast<float>(world().time()) > nextTime)) return;
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m || !m->flags[kFlagNoNetwork]) return;
  Object* marker = world().find_active("on1");
  UiImage* img = marker ? marker->get<UiImage>() : nullptr;
  if (!img) {
    if (!reported_) log_error("NowNetwork: no active object named on1 with an image");
    reported_ = true;
    return;
  }
  img->set_enabled(!img->enabled());
  nextTime += interval;
}

}  // namespace vesk
