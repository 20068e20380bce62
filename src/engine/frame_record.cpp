#include "engine/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace vesk {
namespace {

static_assert(std::is_trivially_copyable_v<TextVertex> && sizeof(TextVertex) == sizeof(float) * 8,
              "text vertices compare as bytes");

template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Elements [from, to) of `a` against [bfrom, bto) of `b`.
template <class T>
bool same_bytes(const std::vector<T>& a, size_t from, size_t to, const std::vector<T>& b,
                size_t bfrom, size_t bto) {
  return to - from == bto - bfrom && (to == from || std::memcmp(a.data() + from, b.data() + bfrom,
                                                                (to - from) * sizeof(T)) == 0);
}

// A part drawn again is worth it up to this share of the screen; beyond, the whole frame is.
constexpr float kMostPartOfScreen = 0.4f;
// Room round a draw's rectangle for the renderer's rounding to whole pixels.
constexpr float kBoundsSlack = 2;

Rect unite(const Rect& a, const Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The box of `n` canvas points on the screen, with the slack round it.
Rect screen_box(const Gfx& real, const Vec2* p, size_t n) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 s = real.canvas_to_screen(p[i]);
    x0 = i ? std::min(x0, s.x) : s.x;
    y0 = i ? std::min(y0, s.y) : s.y;
    x1 = i ? std::max(x1, s.x) : s.x;
    y1 = i ? std::max(y1, s.y) : s.y;
  }
  return {std::floor(x0) - kBoundsSlack, std::floor(y0) - kBoundsSlack,
          std::ceil(x1) - std::floor(x0) + 2 * kBoundsSlack,
          std::ceil(y1) - std::floor(y0) + 2 * kBoundsSlack};
}

}  // namespace

void FrameRecord::start(Gfx& real) {
  real_ = &real;
  cmds_.clear();
  verts_.clear();
  tree_end_ = tree_verts_ = 0;
}

bool FrameRecord::same_as_shown() const {
  static_assert(sizeof(Cmd) == 4 * 16, "commands compare as bytes");
  return have_shown_ && !pixels_changed_ && same_bytes(cmds_, shown_) &&
         same_bytes(verts_, shown_verts_);
}

// The draw pass alone against the one on screen: text vertices are copied in drawing order, so
// the pass's are the first ones.
bool FrameRecord::same_tree_as_shown() const {
  return have_shown_ && !pixels_changed_ &&
         same_bytes(cmds_, 0, tree_end_, shown_, 0, shown_tree_end_) &&
         same_bytes(verts_, 0, tree_verts_, shown_verts_, 0, shown_tree_verts_);
}

bool FrameRecord::same_overlay_as_shown() const {
  return same_bytes(cmds_, tree_end_, cmds_.size(), shown_, shown_tree_end_, shown_.size()) &&
         same_bytes(verts_, tree_verts_, verts_.size(), shown_verts_, shown_tree_verts_,
                    shown_verts_.size());
}

bool FrameRecord::overlays_only() const {
  for (size_t i = tree_end_; i < cmds_.size(); ++i)
    if (cmds_[i].kind != kOverlay) return false;
  return true;
}

// Where a command draws on the screen: its rectangle turned about its centre, the text's
// vertices turned about their origin, an overlay's screen rectangle; a command that draws
// nothing has no area.
static Rect cmd_box(const Gfx& real, bool text, Rect r, float rotation, Vec2 origin,
                    const TextVertex* verts, uint32_t count, bool overlay) {
  if (overlay)
    return {std::floor(r.x) - kBoundsSlack, std::floor(r.y) - kBoundsSlack,
            std::ceil(r.w) + 2 * kBoundsSlack + 1, std::ceil(r.h) + 2 * kBoundsSlack + 1};
  if (text) {
    if (count == 0) return {};
    Vec2 lo{verts[0].pos.x, verts[0].pos.y}, hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
      lo = {std::min(lo.x, verts[i].pos.x), std::min(lo.y, verts[i].pos.y)};
      hi = {std::max(hi.x, verts[i].pos.x), std::max(hi.y, verts[i].pos.y)};
    }
    const Vec2 c[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 t = rotated(c[i], rotation);
      p[i] = {origin.x + t.x, origin.y + t.y};
    }
    return screen_box(real, p, 4);
  }
  const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  const float hw = std::abs(r.w) / 2, hh = std::abs(r.h) / 2;
  const Vec2 c[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 t = rotated(c[i], rotation);
    p[i] = {centre.x + t.x, centre.y + t.y};
  }
  return screen_box(real, p, 4);
}

bool FrameRecord::changed_area(const Gfx& real, Rect& out) const {
  if (!have_shown_ || pixels_changed_) return false;
  const size_t n = cmds_.size(), m = shown_.size();
  // The overlay passes alike in length, so that a command kept at either end is drawn on the
  // same side of the pass's end (the draw pass within the canvas, the overlays over all).
  if (n - tree_end_ != m - shown_tree_end_) return false;
  // Text compared by its vertices, wherever each record keeps them.
  auto same = [&](size_t i, size_t j) {
    Cmd a = cmds_[i], b = shown_[j];
    const uint32_t af = a.first, bf = b.first;
    a.first = b.first = 0;
    if (std::memcmp(&a, &b, sizeof(Cmd)) != 0) return false;
    return a.kind != kText || a.count == 0 ||
           std::memcmp(verts_.data() + af, shown_verts_.data() + bf,
                       a.count * sizeof(TextVertex)) == 0;
  };
  size_t p = 0;
  const size_t most =
      tree_end_ == shown_tree_end_ ? std::min(n, m) : std::min(tree_end_, shown_tree_end_);
  while (p < most && same(p, p)) ++p;
  size_t s = 0;
  while (s < n - p && s < m - p && same(n - 1 - s, m - 1 - s)) ++s;
  Rect area{};
  auto take = [&](const std::vector<Cmd>& cmds, const std::vector<TextVertex>& verts,
                  size_t end_tree, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const Cmd& c = cmds[i];
      const TextVertex* v = c.kind == kText ? verts.data() + c.first : nullptr;
      area = unite(area, cmd_box(real, c.kind == kText, c.r, c.rotation, c.origin, v, c.count,
                                 i >= end_tree));
    }
  };
  take(cmds_, verts_, tree_end_, p, n - s);
  take(shown_, shown_verts_, shown_tree_end_, p, m - s);
  const Vec2 screen = real.screen_size();
  if (area.w <= 0 || area.h <= 0 || area.w * area.h > kMostPartOfScreen * screen.x * screen.y)
    return false;
  out = area;
  return true;
}

void FrameRecord::set_pixels(Picture p, const Image& pixels) {
  real_->set_pixels(p, pixels);
  pixels_changed_ = true;
}

void FrameRecord::draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) {
  Cmd c;
  c.kind = kPicture;
  c.id = p.id;
  c.r = dst;
  c.rotation = rotation;
  c.color = tint;
  c.fill = fill;
  cmds_.push_back(c);
}

void FrameRecord::draw_rect(Rect dst, Color color, float rotation) {
  Cmd c;
  c.kind = kRect;
  c.r = dst;
  c.rotation = rotation;
  c.color = color;
  cmds_.push_back(c);
}

void FrameRecord::draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                            float rotation) {
  Cmd c;
  c.kind = kText;
  c.id = atlas;
  c.origin = origin;
  c.rotation = rotation;
  // A copy: a label may lay itself out again before the record is replayed.
  c.first = static_cast<uint32_t>(verts_.size());
  c.count = static_cast<uint32_t>(verts.size());
  verts_.insert(verts_.end(), verts.begin(), verts.end());
  cmds_.push_back(c);
}

void FrameRecord::draw_overlay(Picture p, Rect screen_px, Color tint) {
  Cmd c;
  c.kind = kOverlay;
  c.id = p.id;
  c.r = screen_px;
  c.color = tint;
  cmds_.push_back(c);
}

void FrameRecord::announce(Gfx& real) const {
  for (size_t i = 0; i < tree_end_ && i < cmds_.size(); ++i)
    if (cmds_[i].kind == kPicture) real.prepare_picture(Picture{cmds_[i].id}, cmds_[i].r);
}

// The commands in [from, to) that draw anywhere in `area`, in order; the rest would draw
// nothing there.
void FrameRecord::replay_within(Gfx& real, size_t from, size_t to, const Rect& area) {
  for (size_t i = from; i < to; ++i) {
    const Cmd& c = cmds_[i];
    const TextVertex* v = c.kind == kText ? verts_.data() + c.first : nullptr;
    if (overlaps(
            cmd_box(real, c.kind == kText, c.r, c.rotation, c.origin, v, c.count, i >= tree_end_),
            area))
      replay_range(real, i, i + 1);
  }
}

void FrameRecord::replay_range(Gfx& real, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Cmd& c = cmds_[i];
    switch (c.kind) {
      case kPicture:
        real.draw_picture(Picture{c.id}, c.r, c.rotation, c.color, c.fill);
        break;
      case kRect:
        real.draw_rect(c.r, c.color, c.rotation);
        break;
      case kText:
        real.draw_text(c.id, std::span<const TextVertex>(verts_.data() + c.first, c.count),
                       c.origin, c.rotation);
        break;
      case kOverlay:
        real.draw_overlay(Picture{c.id}, c.r, c.color);
        break;
      default:
        break;
    }
  }
}

// Where the draw pass has an opaque, unturned rectangle over the whole canvas (the title's
// cover as the game starts, the black cover over an ad), nothing drawn before it can show:
// the pass is drawn from the last such one. The rectangle must cover every screen pixel the
// canvas touches however a renderer rounds it: its edges on the canvas's whole-pixel bounds
// exactly, or two pixels beyond them.
size_t FrameRecord::first_seen(const Gfx& real) const {
  const Vec2 a = real.canvas_to_screen({0, 0});
  const Vec2 b = real.canvas_to_screen({kCanvasWidth, kCanvasHeight});
  const float x0 = std::floor(a.x), y0 = std::floor(a.y), x1 = std::ceil(b.x), y1 = std::ceil(b.y);
  auto before = [](float edge, float bound) { return edge == bound || edge <= bound - 2; };
  auto after = [](float edge, float bound) { return edge == bound || edge >= bound + 2; };
  for (size_t i = tree_end_; i-- > 0;) {
    const Cmd& c = cmds_[i];
    if (c.kind != kRect || c.color.a < 1 || std::fmod(c.rotation, 360.0f) != 0) continue;
    const Vec2 p =
        real.canvas_to_screen({std::min(c.r.x, c.r.x + c.r.w), std::min(c.r.y, c.r.y + c.r.h)});
    const Vec2 q =
        real.canvas_to_screen({std::max(c.r.x, c.r.x + c.r.w), std::max(c.r.y, c.r.y + c.r.h)});
    if (before(p.x, x0) && before(p.y, y0) && after(q.x, x1) && after(q.y, y1)) return i;
  }
  return 0;
}

void FrameRecord::replay(Gfx& real) {
  const bool same_tree = same_tree_as_shown();
  const bool overlay = tree_end_ < cmds_.size();
  // Only where the overlay pass changed: a record equal to the one on screen is drawn in full
  // when a frame is asked for (every frame drawn, to compare; a screenshot).
  const bool tried = same_tree && kept_ && overlay && !same_overlay_as_shown();
  reused_ = tried && (overlays_only() ? real.reuse_scene_for_overlays() : real.reuse_scene());
  partial_ = false;
  if (!reused_) {
    // A small change (a marker blinking, a label typing) is drawn again where it is, over the
    // frame the renderer keeps; the renderer says whether each draw came out as in a whole
    // frame, and if one could not, the whole frame is drawn after all.
    Rect area;
    if (changed_area(real, area) && real.redraw_only(area)) {
      replay_within(real, first_seen(real), cmds_.size(), area);
      partial_ = real.redrew_exactly();
    }
    if (partial_) {
      if (!same_tree) kept_ = false;
    } else {
      replay_range(real, first_seen(real), tree_end_);
      // A scene is kept only once it has stood still for a frame under an overlay, so a
      // changing scene under a dimmed screen pays no copy a frame.
      if (!same_tree)
        kept_ = false;
      else if (overlay && (!kept_ || tried))
        kept_ = real.keep_scene();
    }
  }
  if (!partial_) replay_range(real, tree_end_, cmds_.size());
  shown_tree_end_ = tree_end_;
  shown_tree_verts_ = tree_verts_;
  // Swapped, not copied: the buffers keep their capacity, so steady frames allocate nothing.
  cmds_.swap(shown_);
  verts_.swap(shown_verts_);
  have_shown_ = true;
  pixels_changed_ = false;
}

}  // namespace vesk
