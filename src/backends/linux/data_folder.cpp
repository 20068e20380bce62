/*
 * Settles on a base folder from the environment or the password database, creates the game's
 * folder in it and returns the database path. A folder that cannot be created costs only a
 * warning, and the path is returned all the same.
 */
#include "backends/linux/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace vesk {

std::string default_store_path() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;  // the XDG rules ignore a relative value
  } else if (home && home[0] != '\0') {
    base = fs::path(home) / ".local" / "share";
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
    // HOME counts as unset when it is empty too, so both cases end here.
    base = fs::path(user->pw_dir) / ".local" / "share";
  }
  const fs::path dir = base / "vesk";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log_warning("store: cannot create " + dir.string() + ": " + ec.message());
  return (dir / "store.sqlite").string();
}

}  // namespace vesk
