// What every device of this project shares: the options it is made from, the screen and safe
// area the backend reports, the language given on the command line, links checked before they
// are opened, and files written whole.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/device.h"
#include "engine/services/services.h"

namespace vesk {

struct DeviceOptions {
  std::optional<std::string> lang;  // a locale name; absent: the system's (offscreen: English)
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool offline = false;           // the network is never reachable
  Vec2 screen{1080, 2340};        // pixels
  std::optional<Rect> safe_area;  // pixels; absent: the whole screen
  float dpi_scale = 1;
  // Empty: $XDG_CACHE_HOME/vesk, else ~/.cache/vesk, else vesk-cache-UID in the temporary
  // folder, used only when it is the player's own.
  std::string cache_folder;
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
  // Empty when no folder was fit to use (a line in the log says why).
  std::string cache_folder() const override { return cache_folder_; }
  // Creates missing parent folders; replaces the file atomically: a new file of a random name
  // beside it (created exclusively, never through a link, mode 0600), then a rename.
  bool write_file(std::string_view path, std::span<const uint8_t> bytes) override;
  Vec2 screen_size() const override { return screen_; }
  Rect safe_area() const override { return safe_area_; }
  float dpi_scale() const override { return dpi_scale_; }

  // The backend reports the window or the runner's screen; no safe area means all of it.
  void set_screen(Vec2 size, std::optional<Rect> safe_area = {});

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

// The device options a run's Options ask for: language, platform, network, scale, cache
// folder, and the screen with a safe area given by its size centred in it. A window backend
// then sets the screen to the window's own.
DeviceOptions device_options(const Options& o);

}  // namespace vesk
