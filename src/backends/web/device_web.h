// The browser as the device: links open in a new tab, the language is the browser's, the
// network notice follows navigator.onLine, and the platform has a back key (the browser's
// history back, see web_main.cpp), as a phone has.
#pragma once
#include <memory>
#include <string>

#include "backends/common/basic_device.h"

namespace vesk {

class WebDevice final : public BasicDevice {
 public:
  // Without o.lang the language is navigator.language's.
  explicit WebDevice(const DeviceOptions& o);
  bool network_reachable() const override;

 protected:
  // A new tab with noopener, so the game's page cannot be reached from the opened one.
  bool open_link(const std::string& url) override;
};

// The browser's own language tag, e.g. "ja-JP"; empty if it has none.
std::string browser_language();

}  // namespace vesk
