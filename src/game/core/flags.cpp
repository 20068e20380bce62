#include "game/core/flags.h"

#include <cstdio>
#include <string_view>

#include "engine/log.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/gd_manager.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {
namespace {

constexpr char kProgressPrefix[] = "veskflag";
constexpr char kConsentPrefix[] = "gd";

// Formats the key into `buf` without touching the heap: saves run 256 of these in one call.
struct Key {
  char text[24];
  int len = 0;
  Key(const char* prefix, int index) {
    len = std::snprintf(text, sizeof text, "%s%03d", prefix, index);
  }
  std::string_view view() const { return {text, static_cast<size_t>(len)}; }
};

Store* store_for(World& world, const char* what) {
  Store* store = world.services().store;
  if (!store) log_error(std::string("no store to ") + what);
  return store;
}

// The manager is read again before every step, and the bound is its live array's length.
// True once every flag has been handed to the store; false if the manager or the store is
// missing (the manager's "is nothing" line says which), even partway.
template <class Manager>
bool save_all(World& world, const char* prefix) {
  Store* store = store_for(world, "save the flags in");
  if (!store) return false;
  for (int i = 0;; ++i) {
    Manager* m = Manager::Instance(world);
    if (!m) return false;
    if (i >= static_cast<int>(m->flags.size())) return true;
    store->set(Key(prefix, i).view(), m->flags[i] ? 1 : 0);
  }
}

template <class Manager>
void load_all(World& world, const char* prefix) {
  Store* store = store_for(world, "load the flags from");
  if (!store) return;
  for (int i = 0;; ++i) {
    Manager* m = Manager::Instance(world);
    if (!m || i >= static_cast<int>(m->flags.size())) return;
    m->flags[i] = store->get(Key(prefix, i).view()) != 0;
  }
}

}  // namespace

std::string progress_key(int index) { return std::string(Key(kProgressPrefix, index).view()); }
std::string consent_key(int index) { return std::string(Key(kConsentPrefix, index).view()); }

bool save_progress(World& world) { return save_all<veskFlagManager>(world, kProgressPrefix); }
void load_progress(World& world) { load_all<veskFlagManager>(world, kProgressPrefix); }
bool save_consent(World& world) { return save_all<GdManager>(world, kConsentPrefix); }
void load_consent(World& world) { load_all<GdManager>(world, kConsentPrefix); }

}  // namespace vesk
