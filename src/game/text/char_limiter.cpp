#include "game/text/char_limiter.h"

#include <algorithm>
#include <cstddef>

namespace vesk {

VESK_TYPE(CharLimiter)

namespace {
// No size and transparent: the text drawer skips it.
constexpr TextVertex kNothing{{0, 0}, {0, 0}, {0, 0, 0, 0}};
}  // namespace

void CharLimiter::on_create() {
  label_ = Ref<UiLabel>(object().get<UiLabel>());
  if (UiLabel* l = label_.get()) l->add_modifier(*this, *this);
}

void CharLimiter::on_enable() {
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharLimiter::on_disable() {
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharLimiter::NumberOfLetters(int value) {
  if (value == m_NumberOfLetters) return;
  m_NumberOfLetters = value;
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

// The whole quads up to the limit come back from the scratch copy in one block: the same
// result as rebuilding the list quad by quad, without a call per quad.
void CharLimiter::modify_mesh(std::span<TextVertex> verts) {
  if (!live() || m_NumberOfLetters == -1) return;
  const size_t count = verts.size();
  if (tmpVertices.size() < count) tmpVertices.resize(count);
  std::copy(verts.begin(), verts.end(), tmpVertices.begin());
  const size_t limit = static_cast<size_t>(std::max(m_NumberOfLetters, 0));
  const size_t kept = 4 * std::min(limit, count / 4);
  std::copy(tmpVertices.begin(), tmpVertices.begin() + static_cast<std::ptrdiff_t>(kept),
            verts.begin());
  // A trailing group of fewer than four is dropped like the quads past the limit.
  std::fill(verts.begin() + static_cast<std::ptrdiff_t>(kept), verts.end(), kNothing);
}

}  // namespace vesk
