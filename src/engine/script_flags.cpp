/*
 * Keeps named flag accessors in one linearly searched list, where a name has at most one entry.
 */
#include "engine/script_flags.h"

#include <string>
#include <vector>

namespace vesk {
namespace {

struct FlagEntry {
  std::string name;
  ScriptFlags flags;
};

// Built on first call, so registrations from static initialisers elsewhere find it constructed
// whatever their order.
std::vector<FlagEntry>& flag_registry() {
  static std::vector<FlagEntry> registry;  // filled during static initialisation
  return registry;
}

}  // namespace

void register_script_flags(std::string_view name, ScriptFlags f) {
  for (FlagEntry& e : flag_registry())
    if (e.name == name) {
      e.flags = f;
      return;
    }
  flag_registry().push_back({std::string(name), f});
}

const ScriptFlags* find_script_flags(std::string_view name) {
  // The pointer is into the vector, so registering a new name may invalidate it.
  for (const FlagEntry& e : flag_registry())
    if (e.name == name) return e.flags.usable() ? &e.flags : nullptr;
  return nullptr;
}

}  // namespace vesk
