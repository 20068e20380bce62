// Where the desktop keeps the player's progress.
#pragma once
#include <string>

namespace vesk {

// $XDG_DATA_HOME/vesk/store.sqlite, else ~/.local/share/vesk/store.sqlite (the home folder
// from the password database when HOME is unset); creates the folder.
std::string default_store_path();

}  // namespace vesk
