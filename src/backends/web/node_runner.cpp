// What the offscreen runner asks of the Linux backend, for its build under node (vesk_node, the
// web build's gameplay tests): node has no window to open, and the save is always given with
// --store, as the tests give it.
#include <cstdio>

#include "backends/linux/data_folder.h"
#include "backends/linux/desktop_window.h"

namespace vesk {

int run_window(const Options&, const std::string&) {
  std::fprintf(stderr, "vesk: no window under node; replay a script with --script FILE\n");
  return 1;
}

std::string default_store_path() { return "/tmp/vesk-node-store.sqlite"; }

}  // namespace vesk
