#include "backends/linux/device_desktop.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

std::string default_cache_folder() {
  std::string xdg = env("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/vesk";
  std::string home = env("HOME");
  if (!home.empty()) return home + "/.cache/vesk";
  std::error_code ec;
  return (fs::temp_directory_path(ec) / "vesk-cache").string();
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

std::string system_locale() {
  std::string name;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      name = locales[0].language;
      if (locales[0].country) name += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!name.empty()) break;
    name = env(var);
  }
  return name;
}

constexpr unsigned kRouteUp = 0x1;

// 1: a default route out, 0: none, -1: the table cannot be read.
int default_route_v4() {
  std::ifstream in("/proc/net/route");
  if (!in) return -1;
  std::string line, iface, dest, gateway;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    unsigned flags = 0;
    if (!(row >> iface >> dest >> gateway >> std::hex >> flags)) continue;
    if (dest == "00000000" && (flags & kRouteUp) && iface != "lo") return 1;
  }
  return 0;
}

int default_route_v6() {
  std::ifstream in("/proc/net/ipv6_route");
  if (!in) return -1;
  std::string line, dest, dest_len, src, src_len, next, metric, refs, use, iface;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    unsigned flags = 0;
    if (!(row >> dest >> dest_len >> src >> src_len >> next >> metric >> refs >> use >> std::hex >>
          flags >> iface)) {
      continue;
    }
    if (dest == std::string(32, '0') && dest_len == "00" && (flags & kRouteUp) && iface != "lo") {
      return 1;
    }
  }
  return 0;
}

bool interface_up() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    int family = a->ifa_addr->sa_family;
    up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
         (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

bool system_network_reachable() {
  int v4 = default_route_v4();
  int v6 = default_route_v6();
  if (v4 == 1 || v6 == 1) return true;
  if (v4 == 0 || v6 == 0) return false;
  return interface_up();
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

DesktopDevice::DesktopDevice(const DeviceOptions& o) : BasicDevice(o), offline_(o.offline) {
  if (!o.lang) language_ = language_from_locale(system_locale());
}

bool DesktopDevice::network_reachable() const {
  if (offline_) return false;
  auto now = std::chrono::steady_clock::now();
  if (!checked_ || now - *checked_ >= std::chrono::seconds(1)) {
    reachable_ = system_network_reachable();
    checked_ = now;
  }
  return reachable_;
}

// SDL hands the link to the desktop's opener directly, never through a shell.
bool DesktopDevice::open_link(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_error("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

OffscreenDevice::OffscreenDevice(const DeviceOptions& o) : BasicDevice(o), network_(!o.offline) {}

bool OffscreenDevice::open_link(const std::string& url) {
  opened_.push_back(url);
  return true;
}

std::unique_ptr<DesktopDevice> make_desktop_device(const DeviceOptions& o) {
  return std::make_unique<DesktopDevice>(o);
}

std::unique_ptr<OffscreenDevice> make_offscreen_device(const DeviceOptions& o) {
  return std::make_unique<OffscreenDevice>(o);
}

}  // namespace vesk
