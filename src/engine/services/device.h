// Device services the game asks of the phone or the desktop.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace vesk {

enum class Language {
  Other,
  English,
  Japanese,
  Korean,
  ChineseSimplified,
  ChineseTraditional,
  Chinese
};
enum class RuntimePlatform { Desktop, Android };

class Device {
 public:
  virtual ~Device() = default;
  // Opens an http or https link in the browser; anything else is refused with an error line.
  virtual bool open_url(std::string_view url) = 0;
  virtual Language language() const = 0;
  virtual bool network_reachable() const = 0;
  virtual RuntimePlatform platform() const = 0;
  virtual void quit() = 0;
  virtual bool quit_requested() const = 0;
  // A folder the system may clear; ends without a slash.
  virtual std::string cache_folder() const = 0;
  virtual bool write_file(std::string_view path, std::span<const uint8_t> bytes) = 0;
  virtual Vec2 screen_size() const = 0;  // pixels
  virtual Rect safe_area() const = 0;    // pixels
  virtual float dpi_scale() const = 0;
};

// Language from a locale name such as "ja_JP.UTF-8", "zh-Hant", "zh_TW" or "ko".
Language language_from_locale(std::string_view locale);
// True for http:// and https:// links with a host, made only of the characters a link may hold
// unencoded (no spaces, control characters, quotes, backticks, pipes or braces).
bool is_web_link(std::string_view url);

}  // namespace vesk
