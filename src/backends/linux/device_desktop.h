// The two devices of the Linux build: the desktop one (real browser, locale and network) and
// the offscreen one (everything from the options, for deterministic runs).
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/device.h"

namespace vesk {

struct DeviceOptions {
  std::optional<std::string> lang;  // a locale name; absent: the system's (offscreen: English)
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool offline = false;           // the network is never reachable
  Vec2 screen{1080, 2340};        // pixels
  std::optional<Rect> safe_area;  // pixels; absent: the whole screen
  float dpi_scale = 1;
  std::string cache_folder;  // empty: $XDG_CACHE_HOME/vesk or ~/.cache/vesk
};

// What both devices share: everything but opening links, the language and the network.
class BasicDevice : public Device {
 public:
  explicit BasicDevice(const DeviceOptions& o);
  bool open_url(std::string_view url) final;
  Language language() const override { return language_; }
  RuntimePlatform platform() const override { return platform_; }
  void quit() override;
  bool quit_requested() const override { return quit_; }
  std::string cache_folder() const override { return cache_folder_; }
  // Creates missing parent folders; replaces the file atomically (temp file, then rename).
  bool write_file(std::string_view path, std::span<const uint8_t> bytes) override;
  Vec2 screen_size() const override { return screen_; }
  Rect safe_area() const override { return safe_area_; }
  float dpi_scale() const override { return dpi_scale_; }

  // The backend reports the window or the runner's screen; no safe area means all of it.
  void set_screen(Vec2 size, std::optional<Rect> safe_area = {});
  void set_dpi_scale(float scale) { dpi_scale_ = scale; }

 protected:
  // Opens a link already checked by is_web_link; false if it could not be opened.
  virtual bool open_link(const std::string& url) = 0;
  Language language_ = Language::English;

 private:
  RuntimePlatform platform_;
  bool quit_ = false;
  std::string cache_folder_;
  Vec2 screen_;
  Rect safe_area_;
  float dpi_scale_;
};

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

std::unique_ptr<DesktopDevice> make_desktop_device(const DeviceOptions& o);
std::unique_ptr<OffscreenDevice> make_offscreen_device(const DeviceOptions& o);

// Whether the system has a route out: a default route, else an interface that is up.
bool system_network_reachable();

}  // namespace vesk
