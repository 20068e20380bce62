#include "backends/common/basic_device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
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

// The folder every user shares (/tmp), where the fallback cache folder lives.
std::string shared_temp_folder() {
  std::error_code ec;
  fs::path t = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : t.string();
}

struct CacheChoice {
  std::string folder;
  bool in_shared_folder = false;  // anyone may have made it before us
};

CacheChoice choose_cache_folder() {
  std::string xdg = env("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg.front() == '/') return {xdg + "/vesk"};
  std::string home = env("HOME");
  if (!home.empty()) return {home + "/.cache/vesk"};
  // One folder a user, so another user's folder of the same name never stands in the way.
  return {shared_temp_folder() + "/vesk-cache-" + std::to_string(geteuid()), true};
}

// A cache folder is used only if it is this player's own: made here with mode 0700, or found as
// a real directory (not a link) owned by the player that nobody else can write in, and, in the
// shared temporary folder, nobody else can enter. Otherwise another user could read the shared
// picture or plant links in it: XDG_CACHE_HOME may name a shared folder where someone else made
// `vesk` first.
bool own_private_folder(const std::string& folder, bool shared) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    log_error("cannot create cache folder " + folder + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  std::string why;
  const mode_t others = shared ? 077 : 022;
  if (lstat(folder.c_str(), &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISDIR(st.st_mode))
    why = "it is not a directory";
  else if (st.st_uid != geteuid())
    why = "it belongs to user " + std::to_string(st.st_uid);
  else if ((st.st_mode & others) != 0)
    why = std::string(shared ? "others may enter it" : "others may write in it") + " (mode " +
          std::to_string((st.st_mode >> 6) & 7) + std::to_string((st.st_mode >> 3) & 7) +
          std::to_string(st.st_mode & 7) + ")";
  if (why.empty()) return true;
  log_error("refusing cache folder " + folder + ": " + why +
            "; nothing is written there (set XDG_CACHE_HOME or HOME to use a folder of your own)");
  return false;
}

std::string prepare_cache_folder(std::string folder) {
  bool shared = false;
  if (folder.empty()) {
    CacheChoice c = choose_cache_folder();
    folder = std::move(c.folder);
    shared = c.in_shared_folder;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!shared) {
    // The folders above it are the player's to have (~/.cache); the last one is checked.
    const fs::path parent = fs::path(folder).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
      log_error("cannot create cache folder " + folder + ": " + ec.message());
      return {};
    }
  }
  return own_private_folder(folder, shared) ? folder : std::string();
}

// A new file beside `target` that nothing planted can redirect: a random name, created only if
// no file or link by that name exists, never through a link, readable by the player alone.
// Returns the descriptor (or -1, with errno set) and the name in `temp`.
int create_temp_beside(const std::string& target, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint64_t r = 0;
    if (getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
      std::random_device dev;
      r = (uint64_t{dev()} << 32) ^ dev();
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(r));
    temp = target + suffix;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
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
  std::string temp;
  int fd = create_temp_beside(target, temp);
  if (fd < 0) {
    log_error("cannot write " + target + ": " + std::strerror(errno));
    return false;
  }
  bool ok = write_all(fd, bytes);
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  // rename replaces whatever is at the target, a planted link included, without following it.
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    log_error("cannot write " + target + ": " + std::strerror(err));
    unlink(temp.c_str());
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
