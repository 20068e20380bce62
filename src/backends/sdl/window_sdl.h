// The desktop window: SDL's window and renderer, the Linux device, store, share and house ads.
#pragma once
#include <string>

#include "engine/services/services.h"

namespace vesk {

// Plays until the player quits or closes the window; returns the process exit code.
int run_window(const Options& o, const std::string& content);

}  // namespace vesk
