#include "game/ads/ad_reset.h"

#include <span>
#include <string>

#include "engine/log.h"
#include "engine/services/ads.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(AdReset)

void AdReset::on_start() {
  AdNetwork* ads = services().ads;
  if (!ads) return;
  // The answer only prints, so it needs nothing of this component and may outlive it.
  ads->initialize([](std::span<const AdapterStatus> adapters) {
    for (const AdapterStatus& a : adapters) {
      if (a.state == 0)
        log_info("Adapter: " + a.name + " not ready.");
      else if (a.state == 1)
        log_info("Adapter: " + a.name + " is initialized.");
    }
  });
}

}  // namespace vesk
