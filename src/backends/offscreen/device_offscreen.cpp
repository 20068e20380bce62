/*
 * Network reachability starts as the inverse of the offline option, and opening a link always
 * reports success once recorded.
 */
#include "backends/offscreen/device_offscreen.h"

namespace vesk {

OffscreenDevice::OffscreenDevice(const DeviceOptions& o) : BasicDevice(o), network_(!o.offline) {}

bool OffscreenDevice::open_link(const std::string& url) {
  opened_.push_back(url);
  return true;
}

std::unique_ptr<OffscreenDevice> make_offscreen_device(const DeviceOptions& o) {
  return std::make_unique<OffscreenDevice>(o);
}

}  // namespace vesk
