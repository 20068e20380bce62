// The share sheet of a Linux desktop, which has none: the text goes to the clipboard and the
// file opens in the desktop's default viewer. The viewer is started from an argument vector,
// never through a shell, so any path (the shared picture's has a space) arrives as one argument.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/share.h"

namespace vesk {

class DesktopShareSheet final : public ShareSheet {
 public:
  // `opener` is the program that opens a file in its default viewer, looked up on PATH.
  explicit DesktopShareSheet(std::string opener = "xdg-open");
  ~DesktopShareSheet() override;
  DesktopShareSheet(const DesktopShareSheet&) = delete;
  DesktopShareSheet& operator=(const DesktopShareSheet&) = delete;

  void share_file(std::string_view path, std::string_view subject, std::string_view text) override;
  // Waits until every viewer started so far has exited (tests).
  void wait_for_openers();

 private:
  void reap();
  std::string opener_;
  std::vector<pid_t> running_;
};

}  // namespace vesk
