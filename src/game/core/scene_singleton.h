// The base of the game's four process-long managers: one instance per type, found lazily.
//
//   class veskFlagManager : public SceneSingleton<veskFlagManager> { ... };
//   if (auto* m = veskFlagManager::Instance(world())) m->flags[kFlagLock3Open] = true;
//
// Instance takes the asking component's world. Managers live in the world that runs the frame
// loop, and handing it in keeps several worlds (tests) apart without a global world pointer.
// The stored handle is weak: a destroyed manager reads as empty and the next read looks again.
// Nothing may keep the returned pointer past the current operation.
#pragma once
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

template <class T>
class SceneSingleton : public Component {
 public:
  // The single T of the loaded scenes; nullptr after the error line "<T>is nothing" if none.
  static T* Instance(World& world);

 protected:
  // What a copy that is not the single instance removes of itself on creation.
  enum class Duplicate { kObject, kComponent };
  // The keep-or-destroy rule: the single instance keeps its object across scene loads and
  // returns true; a later copy removes itself by `rule` and returns false.
  bool claim_instance(Duplicate rule);

 private:
  static inline Ref<T> instance_;
};

template <class T>
T* SceneSingleton<T>::Instance(World& world) {
  T* t = instance_.get();
  if (!t || &t->world() != &world) {
    instance_ = Ref<T>(world.find<T>());
    t = instance_.get();
  }
  if (!t) log_error(T::static_type().name + "is nothing");
  return t;
}

template <class T>
bool SceneSingleton<T>::claim_instance(Duplicate rule) {
  if (Instance(world()) == static_cast<T*>(this)) {
    object().keep_across_loads();
    return true;
  }
  if (rule == Duplicate::kObject)
    object().destroy();
  else
    destroy();
  return false;
}

}  // namespace vesk
