/*
 * Shares by putting the text on the clipboard and starting the opener program on the file, without
 * waiting for it. The ids of started openers collect in running_; finished ones are dropped before
 * each share and on destruction. The subject goes to the trace alone.
 */
#include "backends/linux/share_desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "engine/trace.h"

extern char** environ;

namespace vesk {

DesktopShareSheet::DesktopShareSheet(std::string opener) : opener_(std::move(opener)) {}

DesktopShareSheet::~DesktopShareSheet() { reap(); }

void DesktopShareSheet::share_file(std::string_view path, std::string_view subject,
                                   std::string_view text) {
  trace_event("share", {{"file", path}, {"subject", subject}, {"text", text}});
  reap();
  std::string clip(text);
  if (SDL_SetClipboardText(clip.c_str()) != 0)
    log_warning(std::string("cannot put the shared text on the clipboard: ") + SDL_GetError());
  else
    log_info("shared text on the clipboard: " + clip);

  // A relative path starting with '-' would read as an option of the opener.
  std::string file(path);
  if (!file.empty() && file.front() == '-') file = "./" + file;
  std::string program = opener_;
  // argv wants writable strings, hence the local copies of the program name and the path.
  char* argv[] = {program.data(), file.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    log_error("cannot open " + file + " with " + program + ": " + std::strerror(err));
    return;
  }
  running_.push_back(pid);
}

// Collects openers that have finished, so none lingers as a zombie.
void DesktopShareSheet::reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 for an opener still running, which keeps it in the list. An error such as
    // ECHILD drops it, as there is nothing left to wait for.
    return r == pid || (r < 0 && errno != EINTR);
  });
}

void DesktopShareSheet::wait_for_openers() {
  for (pid_t pid : running_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

}  // namespace vesk
