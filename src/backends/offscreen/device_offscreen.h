// The runner's device: everything from the options, so runs are deterministic; links are
// recorded, not opened.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backends/common/basic_device.h"

namespace vesk {

class OffscreenDevice final : public BasicDevice {
 public:
  explicit OffscreenDevice(const DeviceOptions& o);
  bool network_reachable() const override { return network_; }
  void set_network(bool on) { network_ = on; }
  // Every link "opened", in order.
  const std::vector<std::string>& opened_urls() const { return opened_; }

 protected:
  bool open_link(const std::string& url) override;

 private:
  bool network_;
  std::vector<std::string> opened_;
};

std::unique_ptr<OffscreenDevice> make_offscreen_device(const DeviceOptions& o);

}  // namespace vesk
