#include "engine/lookahead.h"

#include <algorithm>

#include "engine/reflect.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// A busy renderer (its workers all rasterizing) is asked again every few frames, for about
// two seconds at most.
constexpr int kRetryEvery = 3;
// 40 retries, one in 3 frames, make 120 frames: two seconds at 60 frames a second.
constexpr int kRetries = 40;

constexpr Rect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};

// Takes down the pictures UiImage elements draw, at the rectangles they draw them.
class PictureList final : public NullGfx {
 public:
  explicit PictureList(std::vector<AheadPicture>& out) : out_(out) {}
  void draw_picture(Picture p, Rect dst, float, Color tint, float fill) override {
    if (!p || tint.a <= 0 || fill <= 0) return;
    // A negative width or height is turned round for the canvas test: x 100 with w -40 becomes x
    // 60 with w 40. The list keeps dst as it came.
    Rect bounds{std::min(dst.x, dst.x + dst.w), std::min(dst.y, dst.y + dst.h), std::abs(dst.w),
                std::abs(dst.h)};
    if (!bounds.intersects(kCanvas)) return;
    // Position is not compared: a picture repeated at one size needs a single entry, at another
    // size a second one.
    for (const AheadPicture& a : out_)
      if (a.picture == p && a.dst.w == dst.w && a.dst.h == dst.h) return;
    out_.push_back({p, dst});
  }

 private:
  std::vector<AheadPicture>& out_;
};

void list_pictures(Object& o, Vec2 center, float rotation, PictureList& list) {
  if (!o.alive() || !o.active_self()) return;
  for (const auto& c : o.components())
    if (c->alive() && c->enabled())
      if (auto* img = dynamic_cast<UiImage*>(c.get())) img->on_draw(list, center, rotation);
  for (const auto& ch : o.children()) {
    // A child's position is given in its parent's frame, so the rotation gathered so far turns the
    // offset; the child's own rotation counts only from there down.
    Vec2 off = rotated({ch->position().x, ch->position().y}, rotation);
    list_pictures(*ch, {center.x + off.x, center.y + off.y}, rotation + ch->rotation(), list);
  }
}

// The object that takes a tap on `o`'s centre: the first with a button from the topmost hit up.
bool reachable(const World& world, const Object& o, Vec2 center) {
  // A hit on a label inside `o` climbs to `o` and counts; a hit on something whose nearest button
  // is another object does not.
  for (const Object* h = world.hit(center); h; h = h->parent())
    if (h->get<UiButton>()) return h == &o;
  return false;
}

// Topmost first, the reverse of drawing order: the controls over a view (turning left and
// right, going back) are the ones a player taps most and every view has; the places in the
// picture under them come after. Each control's own moves keep their order.
void find_controls(const World& world, Object& o, Vec2 center, float rotation,
                   std::vector<Placement>& out) {
  if (!o.alive() || !o.active_self()) return;
  const auto& children = o.children();
  for (auto ch = children.rbegin(); ch != children.rend(); ++ch) {
    Vec2 off = rotated({(*ch)->position().x, (*ch)->position().y}, rotation);
    find_controls(world, **ch, {center.x + off.x, center.y + off.y}, rotation + (*ch)->rotation(),
                  out);
  }
  if (const UiButton* b = o.get<UiButton>(); b && b->enabled() && b->interactable) {
    Rect r{center.x - o.size().x / 2, center.y - o.size().y / 2, o.size().x, o.size().y};
    if (r.intersects(kCanvas) && reachable(world, o, center)) {
      const size_t first = out.size();
      for (const Binding& bind : b->onClick)
        if (Component* t = bind.target.get(); t && bind.op && t->alive())
          t->leads_to(*bind.op, out);
      // A tap whose moves place one thing twice shows it only where the last one puts it.
      for (size_t i = first; i < out.size();) {
        bool placed_again = false;
        for (size_t j = i + 1; j < out.size() && !placed_again; ++j)
          placed_again = out[j].object == out[i].object;
        if (placed_again)
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
      }
    }
  }
}

}  // namespace

std::vector<AheadPicture> pictures_on_screen(const World& world) {
  std::vector<AheadPicture> out;
  PictureList list(out);
  for (const auto& r : world.roots())
    list_pictures(*r, {kCanvasWidth / 2 + r->position().x, kCanvasHeight / 2 + r->position().y},
                  r->rotation(), list);
  return out;
}

void Lookahead::find_places(const World& world) {
  places_.clear();
  const auto& roots = world.roots();
  for (auto r = roots.rbegin(); r != roots.rend(); ++r)
    find_controls(world, **r,
                  {kCanvasWidth / 2 + (*r)->position().x, kCanvasHeight / 2 + (*r)->position().y},
                  (*r)->rotation(), places_);
}

void Lookahead::collect() {
  wanted_.clear();
  PictureList list(wanted_);
  for (size_t i = 0; i < places_.size(); ++i) {
    const Placement& p = places_[i];
    Object* o = p.object;
    // active() climbs the ancestors, which list_pictures does not: it starts at `o` and would miss
    // an inactive parent.
    if (!o || !o->alive() || !o->active()) continue;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j)
      seen = places_[j].object == o && places_[j].position == p.position;
    if (seen) continue;
    Vec2 base{kCanvasWidth / 2, kCanvasHeight / 2};
    float rot = 0;
    // The parent is taken where it stands now, as the placement is local to it.
    if (Object* parent = o->parent()) {
      base = parent->canvas_center();
      rot = parent->canvas_rotation();
    }
    Vec2 off = rotated({p.position.x, p.position.y}, rot);
    list_pictures(*o, {base.x + off.x, base.y + off.y}, rot + o->rotation(), list);
  }
}

void Lookahead::after_frame(const World& world, Gfx& gfx, bool changed) {
  if (changed) {
    find_places(world);
    // A picture that changes where the controls lead nowhere new (a label typing, a blink)
    // has nothing new to decode.
    if (retries_left_ <= 0 && places_ == asked_) return;
    retries_left_ = kRetries;
  } else if (retries_left_ <= 0 || --retry_in_ > 0) {
    return;
  } else {
    --retries_left_;
    // Placements hold raw object pointers, so they are gathered afresh before collect() follows
    // them; those in asked_ are only compared.
    find_places(world);
  }
  collect();
  if (wanted_.empty() || gfx.decode_ahead(wanted_)) {
    retries_left_ = 0;
    asked_ = places_;
  } else {
    retry_in_ = kRetryEvery;
  }
}

}  // namespace vesk
