// The Linux desktop's device: the system's locale, its network and its link opener.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backends/common/basic_device.h"

namespace vesk {

class DesktopDevice final : public BasicDevice {
 public:
  explicit DesktopDevice(const DeviceOptions& o);
  // Asks the system at most once a second (the game asks every frame).
  bool network_reachable() const override;

 protected:
  bool open_link(const std::string& url) override;

 private:
  bool offline_;
  mutable bool reachable_ = false;
  mutable std::optional<std::chrono::steady_clock::time_point> checked_;
};

std::unique_ptr<DesktopDevice> make_desktop_device(const DeviceOptions& o);

// Whether the system has a route out: a default route, else an interface that is up.
bool system_network_reachable();

}  // namespace vesk
