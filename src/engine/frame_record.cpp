#include "engine/frame_record.h"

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

}  // namespace

void FrameRecord::start(Gfx& real) {
  real_ = &real;
  cmds_.clear();
  verts_.clear();
  tree_end_ = 0;
}

bool FrameRecord::same_as_shown() const {
  static_assert(sizeof(Cmd) == 4 * 16, "commands compare as bytes");
  return have_shown_ && !pixels_changed_ && same_bytes(cmds_, shown_) &&
         same_bytes(verts_, shown_verts_);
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

void FrameRecord::replay(Gfx& real) {
  for (const Cmd& c : cmds_) {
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
  // Swapped, not copied: the buffers keep their capacity, so steady frames allocate nothing.
  cmds_.swap(shown_);
  verts_.swap(shown_verts_);
  have_shown_ = true;
  pixels_changed_ = false;
}

}  // namespace vesk
