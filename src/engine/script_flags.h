// A game's arrays of on/off flags, by name, for the tools that read and write them by index
// (the runner's `flag` and `expect flag`, the monkey's checks). The game registers its arrays
// at static-initialisation time; the engine knows nothing of what they mean.
#pragma once
#include <string_view>

namespace vesk {

class World;

struct ScriptFlags {
  int (*size)(World&) = nullptr;
  bool (*get)(World&, int) = nullptr;
  void (*set)(World&, int, bool) = nullptr;
  bool usable() const { return size && get && set; }
};

// Registering a name again replaces it.
void register_script_flags(std::string_view name, ScriptFlags f);
// The usable flags registered under `name`; nullptr if none.
const ScriptFlags* find_script_flags(std::string_view name);

}  // namespace vesk
