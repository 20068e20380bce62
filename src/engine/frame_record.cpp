#include "engine/frame_record.h"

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
  reused_ = tried && real.reuse_scene();
  if (!reused_) {
    replay_range(real, first_seen(real), tree_end_);
    // A scene is kept only once it has stood still for a frame under an overlay, so a changing
    // scene under a dimmed screen pays no copy a frame.
    if (!same_tree)
      kept_ = false;
    else if (overlay && (!kept_ || tried))
      kept_ = real.keep_scene();
  }
  replay_range(real, tree_end_, cmds_.size());
  shown_tree_end_ = tree_end_;
  shown_tree_verts_ = tree_verts_;
  // Swapped, not copied: the buffers keep their capacity, so steady frames allocate nothing.
  cmds_.swap(shown_);
  verts_.swap(shown_verts_);
  have_shown_ = true;
  pixels_changed_ = false;
}

}  // namespace vesk
