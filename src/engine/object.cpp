/*
 * Ties components and objects to their world and keeps the tree they hang in. Changes of activity,
 * parent or life pass on to the world. Positions and rotations are local, so canvas values are
 * worked out by walking up the parents. Moves and resizes only mark cached boxes stale.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

World& Component::world() const { return object_->world(); }
Services& Component::services() const { return object_->world().services(); }

bool Component::live() const { return alive_ && enabled_ && object_ && object_->active(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  world().on_activity_changed(*object_);
}

void Component::invoke(std::string_view op, float seconds) {
  const OpInfo* info = type().find_op(op);
  if (!info) {
    log_error(type().name + " has no operation " + std::string(op) + " to invoke");
    return;
  }
  world().invoke(*this, *info, seconds);
}

void Component::start_routine(Routine r) { world().start_routine(*this, std::move(r)); }

void Component::destroy() {
  if (!alive_) return;
  world().on_destroyed(*this);
}

bool Object::active() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::set_active(bool on) {
  if (active_ == on) return;
  active_ = on;
  world_->on_activity_changed(*this);
}

Object* Object::child(std::string_view name) const {
  // Searches direct children only and skips destroyed ones still in the list; of two with one
  // name, the first wins.
  for (auto& c : children_)
    if (c->alive_ && c->name_ == name) return c.get();
  return nullptr;
}

void Object::box_changed() {
  // The walk stops at the first stale object because everything above it is stale already. Moving
  // one object many times between draws thus climbs the tree once.
  for (Object* o = this; o && !o->box_stale_; o = o->parent_) o->box_stale_ = true;
}

// An object's own box does not depend on where it stands or how it is turned, its parent's
// does.
void Object::set_position(Vec3 p) {
  if (pos_ == p) return;
  pos_ = p;
  if (parent_) parent_->box_changed();
}

void Object::set_rotation(float degrees) {
  if (rot_ == degrees) return;
  rot_ = degrees;
  if (parent_) parent_->box_changed();
}

void Object::set_size(Vec2 s) {
  if (size_.x == s.x && size_.y == s.y) return;
  size_ = s;
  box_changed();
}

void Object::set_parent(Object* parent) {
  if (parent == parent_) return;
  // The list entry erased below may be the last owner, so self keeps the object alive until the
  // new list holds it.
  std::shared_ptr<Object> self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : world_->roots_;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(self);
  // The old parent's box may now be too wide, which only costs a visit.
  if (parent) parent->box_changed();
  world_->on_activity_changed(*this);
}

bool Object::matches_path(std::string_view path) const {
  // Names are compared from the last one upwards, and the path need not start at a root: for C
  // under B under A, "B/C" matches C, then B, and is done.
  const Object* cur = this;
  while (cur) {
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (cur->name() != last) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    cur = cur->parent();
  }
  return false;
}

Vec2 Object::canvas_center() const {
  // A root's position counts from the middle of the canvas, a child's from its parent's centre,
  // turned by the parent's whole rotation.
  Vec2 base{kCanvasWidth / 2, kCanvasHeight / 2};
  float rot = 0;
  if (parent_) {
    base = parent_->canvas_center();
    rot = parent_->canvas_rotation();
  }
  Vec2 off = rotated({pos_.x, pos_.y}, rot);
  return {base.x + off.x, base.y + off.y};
}

float Object::canvas_rotation() const {
  float r = rot_;
  for (const Object* o = parent_; o; o = o->parent_) r += o->rot_;
  return r;
}

Rect Object::canvas_rect() const {
  Vec2 c = canvas_center();
  return {c.x - size_.x / 2, c.y - size_.y / 2, size_.x, size_.y};
}

Component* Object::component(const TypeInfo& type) const {
  // Compares table addresses, so a derived type is not found here, though get<T>() finds it.
  for (auto& c : components_)
    if (c->alive() && &c->type() == &type) return c.get();
  return nullptr;
}

Component& Object::add_component(const TypeInfo& type) {
  Component& c = world_->attach(*this, type);
  world_->on_component_added(c);
  return c;
}

void Object::keep_across_loads() {
  // The local position stays as it was and now counts from the canvas centre.
  if (parent_) set_parent(nullptr);
  kept_ = true;
}

void Object::destroy() {
  if (!alive_) return;
  world_->on_destroyed(*this);
}

}  // namespace vesk
