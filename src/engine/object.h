// Scene objects, components and the weak handles that refer to them.
//
// Lifecycle of a component (the frame order itself is documented in world.h):
//   on_create   once, when its object is created (scene load or add_component), after the
//               scene file set its fields
//   on_enable   whenever it becomes active and enabled; on_disable when that stops
//   on_start    once, before its first on_update
//   on_update   every frame while active and enabled
//   on_overlay  every overlay pass while active and enabled
//   on_pause    when the app is minimised (true) or restored (false)
// Destroying an object or a component makes every Ref to it read as empty at once and drops
// its pending delayed calls and routines; the memory goes at the end of the frame.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"
#include "engine/types.h"

namespace vesk {

class World;
class Object;
class Component;
struct TypeInfo;
struct Services;
class Gfx;
struct OpInfo;

// Where an operation would put an object: the local position it would move it to.
struct Placement {
  Object* object = nullptr;
  Vec3 position;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// A weak reference to an object or component: empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.weak()) {}
  explicit Ref(T* raw) {
    if (raw) p_ = std::static_pointer_cast<T>(raw->shared_from_this());
  }

  T* get() const {
    T* t = p_.lock().get();
    return t && t->alive() ? t : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  const std::weak_ptr<T>& weak() const { return p_; }

 private:
  std::weak_ptr<T> p_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& type() const = 0;

  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_start() {}
  virtual void on_update() {}
  // The game time (World::time) at which this component's on_update next changes something of
  // its own accord, if nothing else happens first (input, a delayed call, another component):
  // a window may sleep until then. 0, the default, is every frame; World::kNever, never.
  virtual double next_update_due() const { return 0; }
  virtual void on_overlay() {}
  virtual void on_pause(bool /*paused*/) {}
  // Drawing and taps, for user-interface elements.
  virtual void on_draw(Gfx& /*gfx*/, Vec2 /*center*/, float /*rotation*/) {}
  // True if a tap on this element's rectangle stops here (a picture, a button).
  virtual bool catches_taps() const { return false; }
  // A tap reached this element or a child that does not handle it; true if handled.
  virtual bool on_tap() { return false; }
  // A drag that began on this element or a child that does not take it: where the pointer is
  // now and how far it moved since the last call; true takes this and every later move.
  virtual bool on_drag(Vec2 /*canvas_point*/, Vec2 /*delta*/) { return false; }
  // The mouse wheel over this element; rows positive towards the end; true if handled.
  virtual bool on_scroll(float /*rows*/) { return false; }
  // While this component is the world's modal element: taps, drags and the wheel anywhere, and
  // drawing on top.
  virtual void on_modal_tap(Vec2 /*canvas_point*/) {}
  virtual void on_modal_drag(Vec2 /*canvas_point*/, Vec2 /*delta*/) {}
  virtual void on_modal_scroll(float /*rows*/) {}
  virtual void on_modal_draw(Gfx& /*gfx*/) {}
  // What running `op` on this component now would move, without running it: the world
  // decodes the pictures a control leads to before it is tapped. Nothing by default.
  virtual void leads_to(const OpInfo& /*op*/, std::vector<Placement>& /*out*/) const {}

  Object& object() const { return *object_; }
  World& world() const;
  Services& services() const;
  bool alive() const { return alive_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Active in the hierarchy and enabled: the state in which it gets its every-frame calls.
  bool live() const;

  // Runs the operation of that name on this component after `seconds` of game time.
  void invoke(std::string_view op, float seconds);
  // Starts a routine owned by this component; its first step runs before this returns.
  void start_routine(Routine r);
  void destroy();

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  bool alive_ = true;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool was_live_ = false;
  bool dying_ = false;  // being destroyed: its on_disable may not bring it back to life
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  // "A/B/C" names an object C whose parent is B whose parent is A; "C" any object named C.
  bool matches_path(std::string_view path) const;
  World& world() const { return *world_; }
  bool alive() const { return alive_; }

  bool active_self() const { return active_; }
  // Active in the hierarchy: it and every ancestor are active.
  bool active() const;
  void set_active(bool on);

  Object* parent() const { return parent_; }
  std::span<const std::shared_ptr<Object>> children() const { return children_; }
  Object* child(std::string_view name) const;
  void set_parent(Object* parent);

  Vec3 position() const { return pos_; }
  void set_position(Vec3 p);
  // Rotation about the view axis, in degrees, clockwise on screen.
  float rotation() const { return rot_; }
  void set_rotation(float degrees);
  // Size of the object's rectangle in canvas units; the rectangle is centred on position().
  Vec2 size() const { return size_; }
  void set_size(Vec2 s);
  // Centre in canvas coordinates (origin top-left), with parents' rotations applied.
  Vec2 canvas_center() const;
  float canvas_rotation() const;
  // The unrotated rectangle on the canvas (what drawing culls against and taps hit).
  Rect canvas_rect() const;

  std::span<const std::shared_ptr<Component>> components() const { return components_; }
  Component* component(const TypeInfo& type) const;
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Adds a component made from its type; it gets on_create (and on_enable) at once.
  Component& add_component(const TypeInfo& type);
  template <class T>
  T& add() {
    return static_cast<T&>(add_component(T::static_type()));
  }

  // Keeps this object (a root object) and its children across scene loads.
  void keep_across_loads();
  bool kept() const { return kept_; }
  void destroy();

 private:
  friend class World;
  World* world_;
  std::string name_;
  bool alive_ = true;
  bool active_ = true;
  bool kept_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 pos_;
  float rot_ = 0;
  Vec2 size_{100, 100};
  // The rectangles of this object and of every object under it (active or not), in its own
  // frame: its centre at the origin, its rotation undone. Worked out by the draw pass when
  // stale; a change of position, rotation, size or parent marks the objects it can widen
  // stale, up to the root. A stale object's ancestors are all stale.
  Rect box_;
  bool box_stale_ = true;
  void box_changed();
};

}  // namespace vesk
