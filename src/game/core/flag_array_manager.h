// What the two flag managers share: an array of on/off flags kept for the whole run by a
// scene singleton, cleared by ResetFlags, and open to the runner and the monkey by name.
//
//   class veskFlagManager : public FlagArrayManager<veskFlagManager, kProgressFlagCount> { ... };
//   const bool kRegistered = veskFlagManager::register_for_scripts("flag");
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/script_flags.h"
#include "game/core/scene_singleton.h"

namespace vesk {

template <class T, size_t N>
class FlagArrayManager : public SceneSingleton<T> {
 public:
  std::array<bool, N> flags{};

  // All flags false.
  void ResetFlags() { flags.fill(false); }
  // A copy in a later scene removes its whole object.
  void on_create() override { this->claim_instance(SceneSingleton<T>::Duplicate::kObject); }

  // Scripts read and write these flags as "NAME I"; returns true, for a static initialiser.
  static bool register_for_scripts(std::string_view name) {
    register_script_flags(name, ScriptFlags{
                                    [](World& w) {
                                      T* m = T::Instance(w);
                                      return m ? static_cast<int>(m->flags.size()) : 0;
                                    },
                                    [](World& w, int i) {
                                      T* m = T::Instance(w);
                                      return m && m->flags[static_cast<size_t>(i)];
                                    },
                                    [](World& w, int i, bool on) {
                                      if (T* m = T::Instance(w))
                                        m->flags[static_cast<size_t>(i)] = on;
                                    },
                                });
    return true;
  }
};

}  // namespace vesk
