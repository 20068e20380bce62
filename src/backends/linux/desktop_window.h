// The Linux desktop program: a portrait SDL window with the desktop's device, the SQLite store
// in the user's data folder, the house ads and the desktop share.
#pragma once
#include <string>

#include "engine/services/services.h"

namespace vesk {

// Plays until the player quits or closes the window; returns the process exit code.
int run_window(const Options& o, const std::string& content);

}  // namespace vesk
