#include "engine/world.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/ads.h"
#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/services/store.h"
#include "engine/trace.h"

namespace vesk {
namespace {
// Game time is summed from frame times and delays arrive as 32-bit floats (0.3f is a little
// over 0.3); this absorbs both roundings, so a call due at 0.3 s or 4 s runs in the frame
// whose time reads 0.3 or 4, never one frame late.
constexpr double kTimeEpsilon = 1e-6;

template <class F>
void for_subtree(Object& o, F&& f) {
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) for_subtree(*o.children()[i], f);
}
}  // namespace

World::World(Services services) : services_(services) {
  delayed_.reserve(64);
  waiting_.reserve(16);
  slides_.reserve(16);
}

World::~World() {
  // Routines may hold references into components; drop them first.
  waiting_.clear();
  for (auto& r : roots_) r->alive_ = false;
  for (auto& c : components_) c->alive_ = false;
}

Object& World::create_object(std::string name, Object* parent) {
  auto o = std::make_shared<Object>(*this, std::move(name));
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  if (parent) parent->box_changed();
  return *o;
}

Component& World::attach(Object& o, const TypeInfo& type) {
  std::shared_ptr<Component> c = type.make();
  c->object_ = &o;
  o.components_.push_back(c);
  components_.push_back(c);
  unstarted_.push_back(c.get());
  if (type.updates) updating_.push_back(c.get());
  if (type.overlays) overlaying_.push_back(c.get());
  return *c;
}

void World::update_live(Component& c) {
  if (!c.alive_ || c.dying_) return;
  if (!c.created_) {
    if (!c.object_->active()) return;
    c.created_ = true;
    c.on_create();
    if (!c.alive_) return;
  }
  bool now = c.live();
  if (now == c.was_live_) return;
  c.was_live_ = now;
  if (now)
    c.on_enable();
  else
    c.on_disable();
}

void World::awaken(std::span<Object* const> objects) {
  for (Object* o : objects) {
    if (!o->alive_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) update_live(*o->components_[i]);
  }
}

void World::on_component_added(Component& c) { update_live(c); }

void World::on_activity_changed(Object& o) {
  stirred_ = true;
  for_subtree(o, [&](Object& x) {
    for (size_t i = 0; i < x.components_.size(); ++i) update_live(*x.components_[i]);
  });
}

void World::on_destroyed(Component& c) {
  if (!c.alive_) return;
  c.dying_ = true;
  if (c.was_live_) {
    c.was_live_ = false;
    c.on_disable();
  }
  c.alive_ = false;
  dirty_ = true;
}

void World::on_destroyed(Object& o) {
  if (!o.alive_) return;
  // Everything in the subtree is dying before the first on_disable runs, so a handler that
  // touches its neighbours (disabling a sibling component) cannot re-enable one of them.
  for_subtree(o, [](Object& x) {
    for (auto& c : x.components_) c->dying_ = true;
  });
  for_subtree(o, [&](Object& x) {
    for (size_t i = 0; i < x.components_.size(); ++i) on_destroyed(*x.components_[i]);
  });
  for_subtree(o, [](Object& x) { x.alive_ = false; });
  dirty_ = true;
}

void World::sweep() {
  if (!dirty_) return;
  dirty_ = false;
  auto dead_obj = [](const std::shared_ptr<Object>& o) { return !o->alive_; };
  std::function<void(Object&)> prune = [&](Object& o) {
    std::erase_if(o.children_, dead_obj);
    std::erase_if(o.components_, [](const auto& c) { return !c->alive_; });
    for (auto& ch : o.children_) prune(*ch);
  };
  std::erase_if(roots_, dead_obj);
  for (auto& r : roots_) prune(*r);
  // The pass lists first: they point into what components_ frees.
  auto dead = [](const Component* c) { return !c->alive_; };
  std::erase_if(unstarted_, dead);
  std::erase_if(updating_, dead);
  std::erase_if(overlaying_, dead);
  std::erase_if(components_, [](const auto& c) { return !c->alive_; });
  std::erase_if(delayed_, [](const Delayed& d) { return !d.target; });
  std::erase_if(waiting_, [](const Waiting& w) { return !w.owner || w.routine.done(); });
  std::erase_if(slides_, [](const Slide& s) { return !s.object; });
}

// ---- lookups ----

std::vector<Object*> World::find_all(std::string_view path) const {
  std::vector<Object*> out;
  for (auto& r : roots_)
    for_subtree(*r, [&](Object& o) {
      if (o.alive() && o.matches_path(path)) out.push_back(&o);
    });
  return out;
}

Object* World::find_active(std::string_view path) const {
  Object* found = nullptr;
  for (auto& r : roots_) {
    if (found) break;
    for_subtree(*r, [&](Object& o) {
      if (!found && o.alive() && o.matches_path(path) && o.active()) found = &o;
    });
  }
  return found;
}

Component* World::find_component(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->alive_ && c->enabled_ && &c->type() == &type && c->object_->active()) return c.get();
  return nullptr;
}

// ---- delayed calls, routines, slides ----

void World::invoke(Component& c, const OpInfo& op, double seconds) {
  Delayed d{Ref<Component>(&c), &op, time_ + std::max(0.0, seconds), delayed_seq_++};
  auto at = std::upper_bound(delayed_.begin(), delayed_.end(), d,
                             [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
  delayed_.insert(at, std::move(d));
}

void World::run_delayed() {
  const long limit = delayed_seq_;  // calls scheduled while this runs wait for the next frame
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].due > time_ + kTimeEpsilon) break;
    if (delayed_[i].seq >= limit) {
      ++i;
      continue;
    }
    Delayed d = std::move(delayed_[i]);
    delayed_.erase(delayed_.begin() + static_cast<long>(i));
    stirred_ = true;
    if (Component* c = d.target.get()) d.op->fn(*c, 0, d.op->extra);
  }
}

void World::start_routine(Component& c, Routine r) {
  r.step();
  if (r.done() || !c.alive_) return;
  waiting_.push_back(Waiting{Ref<Component>(&c), std::move(r), frame_});
}

void World::run_routines(RoutineWait which) {
  const size_t n = waiting_.size();
  bool any_done = false;
  for (size_t i = 0; i < n; ++i) {
    Waiting& w = waiting_[i];
    if (w.routine.done() || w.routine.wait() != which) continue;
    if (which == RoutineWait::NextFrame && w.since_frame >= frame_) continue;
    if (!w.owner) {
      w.routine.reset();
      any_done = true;
      continue;
    }
    stirred_ = true;
    // Stepping may start new routines and grow the list, so step a local.
    Routine r = std::move(w.routine);
    r.step();
    waiting_[i].routine = std::move(r);
    waiting_[i].since_frame = frame_;
    if (waiting_[i].routine.done()) any_done = true;
  }
  if (any_done) std::erase_if(waiting_, [](const Waiting& w) { return w.routine.done(); });
}

void World::slide(Object& o, Vec3 target, float seconds) {
  slides_.push_back(
      Slide{Ref<Object>(&o), o.position(), target, std::max(0.0f, seconds), 0, frame_});
}

void World::run_slides() {
  if (!slides_.empty()) stirred_ = true;
  bool any_done = false;
  for (Slide& s : slides_) {
    Object* o = s.object.get();
    if (!o) {
      any_done = true;
      continue;
    }
    if (s.since_frame < frame_) s.elapsed += static_cast<float>(dt_);
    float t = s.duration <= 0 ? 1 : std::min(1.0f, s.elapsed / s.duration);
    float e = 1 - (1 - t) * (1 - t);  // ease out: fast start, gentle stop
    o->set_position({s.from.x + (s.to.x - s.from.x) * e, s.from.y + (s.to.y - s.from.y) * e,
                     s.from.z + (s.to.z - s.from.z) * e});
    if (t >= 1) {
      o->set_position(s.to);
      s.object = nullptr;
      any_done = true;
    }
  }
  if (any_done) std::erase_if(slides_, [](const Slide& s) { return !s.object; });
}

// ---- drawing and taps ----

namespace {

Rect unite(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// The upright box around `r` turned by `degrees` about the origin and then moved by `by`.
Rect placed(const Rect& r, Vec2 by, float degrees) {
  if (degrees == 0) return {r.x + by.x, r.y + by.y, r.w, r.h};
  const Vec2 corners[4] = {rotated({r.x, r.y}, degrees), rotated({r.x + r.w, r.y}, degrees),
                           rotated({r.x, r.y + r.h}, degrees),
                           rotated({r.x + r.w, r.y + r.h}, degrees)};
  Rect out{corners[0].x, corners[0].y, 0, 0};
  for (const Vec2& c : corners) out = unite(out, {c.x, c.y, 0, 0});
  return {out.x + by.x, out.y + by.y, out.w, out.h};
}

// Wholly beyond the margin around the canvas.
bool far_off_canvas(const Rect& b) {
  return b.x + b.w < -kDrawMarginX || b.x > kCanvasWidth + kDrawMarginX ||
         b.y + b.h < -kDrawMarginY || b.y > kCanvasHeight + kDrawMarginY;
}

}  // namespace

const Rect& World::subtree_box(Object& o) {
  if (!o.box_stale_) return o.box_;
  const float w = std::abs(o.size_.x), h = std::abs(o.size_.y);
  Rect b{-w / 2, -h / 2, w, h};
  // Every child, so none is left stale under a fresh parent.
  for (size_t i = 0; i < o.children_.size(); ++i) {
    Object& ch = *o.children_[i];
    b = unite(b, placed(subtree_box(ch), {ch.pos_.x, ch.pos_.y}, ch.rot_));
  }
  o.box_ = b;
  o.box_stale_ = false;
  return o.box_;
}

void World::draw_tree(Gfx& gfx, Object& o, Vec2 center, float rotation) {
  if (!o.alive_ || !o.active_) return;
  // A still room walks one view of its strip, not all of them.
  if (culling_ && far_off_canvas(placed(subtree_box(o), center, rotation))) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.alive_ && c.enabled_) c.on_draw(gfx, center, rotation);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    Object& ch = *o.children_[i];
    Vec2 off = rotated({ch.pos_.x, ch.pos_.y}, rotation);
    draw_tree(gfx, ch, {center.x + off.x, center.y + off.y}, rotation + ch.rot_);
  }
}

bool World::wants_pixels() const {
  if (draw_mode_ == DrawMode::EveryFrame || draw_requested_) return true;
  for (const Waiting& w : waiting_)
    if (!w.routine.done() && w.routine.wait() == RoutineWait::EndOfFrame) return true;
  return false;
}

void World::draw(Gfx& gfx) {
  for (size_t i = 0; i < roots_.size(); ++i) {
    Object& r = *roots_[i];
    draw_tree(gfx, r, {kCanvasWidth / 2 + r.pos_.x, kCanvasHeight / 2 + r.pos_.y}, r.rot_);
  }
  record_.end_tree();
  if (Component* m = modal_.get(); m && m->live()) m->on_modal_draw(gfx);
}

Object* World::hit_tree(Object& o, Vec2 center, float rotation, Vec2 p) const {
  if (!o.alive_ || !o.active_) return nullptr;
  // Children are drawn over their parent, and later siblings over earlier ones.
  for (size_t i = o.children_.size(); i-- > 0;) {
    Object& ch = *o.children_[i];
    Vec2 off = rotated({ch.pos_.x, ch.pos_.y}, rotation);
    if (Object* h = hit_tree(ch, {center.x + off.x, center.y + off.y}, rotation + ch.rot_, p))
      return h;
  }
  // The tap in the object's own frame, so a turned object answers where it is drawn.
  Vec2 local = rotated({p.x - center.x, p.y - center.y}, -rotation);
  Rect r{-o.size_.x / 2, -o.size_.y / 2, o.size_.x, o.size_.y};
  if (!r.contains(local)) return nullptr;
  for (auto& c : o.components_)
    if (c->alive_ && c->enabled_ && c->catches_taps()) return &o;
  return nullptr;
}

Object* World::hit(Vec2 p) const {
  for (size_t i = roots_.size(); i-- > 0;) {
    Object& r = *roots_[i];
    if (Object* h =
            hit_tree(r, {kCanvasWidth / 2 + r.pos_.x, kCanvasHeight / 2 + r.pos_.y}, r.rot_, p))
      return h;
  }
  return nullptr;
}

void World::tap(Vec2 p) {
  if (covered_) return;
  last_tap_ = p;
  ++tap_count_;
  if (Component* m = modal_.get(); m && m->live()) {
    m->on_modal_tap(p);
    return;
  }
  // The topmost element that catches taps gets it; it bubbles up to the first handler.
  for (Object* o = hit(p); o; o = o->parent_)
    for (auto& c : o->components_)
      if (c->alive_ && c->live() && c->on_tap()) return;
}

void World::press(Vec2 p) {
  pressed_ = true;
  dragging_ = false;
  press_at_ = pointer_at_ = p;
  drag_target_ = {};
  press_void_ = covered_;
  press_scene_ = scenes_loaded_;
}

void World::move_pointer(Vec2 p) {
  if (!pressed_) return;
  Vec2 delta{p.x - pointer_at_.x, p.y - pointer_at_.y};
  if (!dragging_) {
    float dx = p.x - press_at_.x, dy = p.y - press_at_.y;
    if (dx * dx + dy * dy <= kDragSlop * kDragSlop) return;
    // The whole way from the press counts, so a drag does not lose its first stretch.
    dragging_ = true;
    delta = {dx, dy};
    if (Component* m = modal_.get(); m && m->live()) {
      drag_target_ = Ref<Component>(m);
    } else {
      for (Object* o = hit(press_at_); o && !drag_target_; o = o->parent_)
        for (auto& c : o->components_)
          if (c->alive_ && c->live() && c->on_drag(p, delta)) {
            drag_target_ = Ref<Component>(c.get());
            break;
          }
      pointer_at_ = p;
      return;
    }
  }
  pointer_at_ = p;
  Component* t = drag_target_.get();
  if (!t || !t->live()) return;
  if (t == modal_.get())
    t->on_modal_drag(p, delta);
  else
    t->on_drag(p, delta);
}

void World::release(Vec2 p) {
  if (!pressed_) return;
  move_pointer(p);
  pressed_ = false;
  drag_target_ = {};
  if (dragging_) {
    dragging_ = false;
    return;
  }
  // A press on one screen never taps a control of the next.
  if (press_void_ || press_scene_ != scenes_loaded_) return;
  tap(press_at_);
}

void World::scroll(Vec2 p, float rows) {
  if (rows == 0) return;
  if (Component* m = modal_.get(); m && m->live()) {
    m->on_modal_scroll(rows);
    return;
  }
  for (Object* o = hit(p); o; o = o->parent_)
    for (auto& c : o->components_)
      if (c->alive_ && c->live() && c->on_scroll(rows)) return;
}

// ---- scenes ----

void World::load_scene(std::string_view name) {
  pending_scene_ = std::string(name);
  trace_event("scene_request", {{"name", pending_scene_}});
}

void World::clear_scene() {
  lookahead_.forget();
  for (auto& r : roots_)
    if (!r->kept_) on_destroyed(*r);
  sweep();
}

bool World::load_scene_now(std::string_view name) {
  clear_scene();
  ++scenes_loaded_;
  scene_ = std::string(name);
  prepare_ = true;
  bool ok = services_.scenes && services_.scenes->load(name, *this);
  if (!services_.scenes) log_error("no scene library to load " + scene_ + " from");
  trace_event("scene_loaded", {{"name", scene_}});
  return ok;
}

void World::do_load() {
  if (pending_scene_.empty()) return;
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  stirred_ = true;
  load_scene_now(name);
}

// ---- the frame ----

double World::next_due() const {
  // In the background only the frame that resumes runs anything, and input brings it.
  if (paused_) return kNever;
  if (stirred_ || draw_requested_ || !slides_.empty() || !pending_scene_.empty()) return time_;
  for (const Waiting& w : waiting_)
    if (!w.routine.done()) return time_;
  for (const Component* c : unstarted_)
    if (c->alive_ && !c->started_ && c->was_live_) return time_;
  double due = kNever;
  for (const Delayed& d : delayed_)
    if (d.target) {
      due = d.due;  // in order of due time
      break;
    }
  for (const Component* c : updating_)
    if (c->alive_ && c->started_ && c->was_live_) due = std::min(due, c->next_update_due());
  return due;
}

// was_live_ follows every change of activity, enabling and destruction (update_live), so the
// per-frame loops read it instead of walking each component's ancestors.
// Both passes go through lists in creation order: the components not started yet, and those
// with an on_update of their own. Components made during a pass wait for the next frame.
void World::run_updates() {
  const size_t n = unstarted_.size(), m = updating_.size();
  bool any_started = false;
  for (size_t i = 0; i < n; ++i) {
    Component& c = *unstarted_[i];
    if (!c.started_ && c.was_live_) {
      c.started_ = true;
      c.on_start();
      any_started = true;
    }
  }
  for (size_t i = 0; i < m; ++i) {
    Component& c = *updating_[i];
    if (c.started_ && c.was_live_) c.on_update();
  }
  if (any_started) {
    stirred_ = true;
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
  }
}

void World::frame(const FrameInput& in) {
  // In the background nothing runs and the clock stands still (the rule at the top of world.h).
  if (paused_ && in.pause >= 0) return;
  if (in.pause != 0) paused_ = in.pause > 0;
  stirred_ = in.pause != 0 || in.back || in.wheel != 0 || !in.taps.empty() || !in.pointer.empty();
  // Through the frame the world's renderer is the frame's record, which passes everything but
  // drawing on to the real one: a picture whose pixels change in any step is noticed.
  Gfx* real = services_.gfx;
  if (real) {
    record_.start(*real);
    services_.gfx = &record_;
  }
  // 1. time
  dt_ = in.dt;
  // 2. input
  if (in.pause != 0) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
      if (components_[i]->was_live_) components_[i]->on_pause(in.pause > 0);
  }
  // Callbacks of the ad services arrive here, on the frame thread.
  if (services_.ads) services_.ads->pump();
  if (services_.video_ads) services_.video_ads->pump();
  back_ = in.back;
  for (Vec2 p : in.taps) tap(p);
  for (const PointerEvent& e : in.pointer) {
    if (e.kind == PointerEvent::Kind::Down)
      press(e.at);
    else if (e.kind == PointerEvent::Kind::Move)
      move_pointer(e.at);
    else
      release(e.at);
  }
  scroll(in.wheel_at, in.wheel);
  // 3-6
  run_updates();
  run_delayed();
  run_routines(RoutineWait::NextFrame);
  run_slides();
  // 7-8: both passes go into the record, which is drawn only if the frame is drawn.
  const bool wanted = wants_pixels();
  draw_requested_ = false;
  if (real) draw(record_);
  {
    const size_t n = overlaying_.size();
    for (size_t i = 0; i < n; ++i)
      if (overlaying_[i]->was_live_) overlaying_[i]->on_overlay();
    // What the player sees at the end of this frame is what the next frame's taps aim at.
    covered_ = covering_;
    covering_ = false;
  }
  if (real) {
    services_.gfx = real;
    const bool pixels = wanted || (draw_mode_ == DrawMode::OnChange && !record_.same_as_shown());
    bool changed = false;
    if (pixels) {
      changed = !record_.same_as_shown();
      // A scene's first drawn frame names its pictures first, so they decode side by side.
      if (prepare_) record_.announce(*real);
      prepare_ = false;
      real->begin_frame();
      ++frames_drawn_;
      record_.replay(*real);
      real->end_frame();
      if (changed) stirred_ = true;
    }
    lookahead_.after_frame(*this, *real, changed);
  }
  // 9-12
  run_routines(RoutineWait::EndOfFrame);
  do_load();
  if (services_.store && services_.store->has_pending()) {
    stirred_ = true;
    if (!services_.store->commit()) ++failed_commits_;
  }
  if (dirty_) stirred_ = true;
  sweep();
  // Between two frames the clock and the count already read the next frame's, so input
  // handled there (the runner's commands) behaves as input handled inside the next frame.
  time_ += dt_;
  ++frame_;
}

}  // namespace vesk
