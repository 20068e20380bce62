#include "backends/common/basic_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/trace.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string prepare_cache_folder(std::string folder) {
  if (folder.empty()) folder = default_cache_folder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) log_error("cannot create cache folder " + folder + ": " + ec.message());
  return folder;
}

// A link as it may be printed: control characters would garble the log.
std::string printable(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

std::string default_cache_folder() {
  std::string xdg = env("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/vesk";
  std::string home = env("HOME");
  if (!home.empty()) return home + "/.cache/vesk";
  std::error_code ec;
  return (fs::temp_directory_path(ec) / "vesk-cache").string();
}

BasicDevice::BasicDevice(const DeviceOptions& o)
    : platform_(o.platform),
      cache_folder_(prepare_cache_folder(o.cache_folder)),
      dpi_scale_(o.dpi_scale) {
  if (o.lang) language_ = language_from_locale(*o.lang);
  set_screen(o.screen, o.safe_area);
}

bool BasicDevice::open_url(std::string_view url) {
  if (!is_web_link(url)) {
    log_error("refusing to open \"" + printable(url) + "\": not an http or https link");
    return false;
  }
  std::string link(url);
  if (!open_link(link)) return false;
  trace_event("url", {{"url", link}});
  return true;
}

void BasicDevice::quit() {
  quit_ = true;
  trace_event("quit");
}

bool BasicDevice::write_file(std::string_view path, std::span<const uint8_t> bytes) {
  std::string target(path);
  std::error_code ec;
  fs::path parent = fs::path(target).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    log_error("cannot create folder " + parent.string() + ": " + ec.message());
    return false;
  }
  std::string temp = target + ".tmp" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (ok) fs::rename(temp, target, ec);
  if (!ok || ec) {
    log_error("cannot write " + target);
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void BasicDevice::set_screen(Vec2 size, std::optional<Rect> safe_area) {
  screen_ = size;
  safe_area_ = safe_area.value_or(Rect{0, 0, size.x, size.y});
}

DeviceOptions device_options(const Options& o) {
  DeviceOptions d;
  d.lang = o.lang;
  d.platform = o.platform;
  d.offline = o.offline;
  d.screen = o.screen;
  if (o.safe_area) {
    // A safe area given by its size sits in the middle of the screen.
    Vec2 s{std::min(o.safe_area->x, o.screen.x), std::min(o.safe_area->y, o.screen.y)};
    d.safe_area = Rect{(o.screen.x - s.x) / 2, (o.screen.y - s.y) / 2, s.x, s.y};
  }
  d.dpi_scale = o.dpi_scale;
  d.cache_folder = o.cache;
  return d;
}

}  // namespace vesk
