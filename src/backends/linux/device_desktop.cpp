/*
 * Supplies what the shared device leaves open: the system's language, whether the network can be
 * reached, and the opening of links through SDL. The locale is read once, in the constructor, and
 * only when no language was given. Reachability is judged from the kernel's routing tables, with
 * the list of interfaces as a fallback, and the answer is cached in mutable fields because the
 * query is const.
 */
#include "backends/linux/device_desktop.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/log.h"

namespace vesk {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// SDL's first preferred locale wins, so "de" with country "AT" gives "de_AT"; the variables are
// tried in turn only while the name is still empty.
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
    // The flags column is hexadecimal: 0003 reads as 3, which has the up bit 0x1 set. A row that
    // does not parse is skipped.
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
    // An all-zero address with prefix length 00 is ::/0, the default route.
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
    // An interface without an address has a null ifa_addr, so this test must come before the
    // family is read.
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
  // One readable table without a default route is enough for a no: v4 = 0 with v6 = -1 gives
  // false. The interfaces are asked only when neither table could be read.
  if (v4 == 0 || v6 == 0) return false;
  return interface_up();
}

DesktopDevice::DesktopDevice(const DeviceOptions& o) : BasicDevice(o), offline_(o.offline) {
  if (!o.lang) language_ = language_from_locale(system_locale());
}

bool DesktopDevice::network_reachable() const {
  if (offline_) return false;
  auto now = std::chrono::steady_clock::now();
  // checked_ is empty until the first call, which therefore does ask the system.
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

std::unique_ptr<DesktopDevice> make_desktop_device(const DeviceOptions& o) {
  return std::make_unique<DesktopDevice>(o);
}

}  // namespace vesk
