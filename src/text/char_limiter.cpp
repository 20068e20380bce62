/*
 * Shows only the first characters of a label, as for text that types itself out. It registers as a
 * mesh modifier, and a new limit marks the vertices dirty so that modify_mesh is applied again.
 */
#include "text/char_limiter.h"

#include <algorithm>
#include <cstdint>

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
  // An unchanged limit returns early and spares the label a rebuild.
  if (value == m_NumberOfLetters) return;
  m_NumberOfLetters = value;
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharLimiter::modify_mesh(std::span<TextVertex> verts) {
  // A limit of -1 means no limit, and the whole text stays.
  if (!live() || m_NumberOfLetters == -1) return;
  const size_t count = verts.size();
  if (tmpVertices.size() < count) tmpVertices.resize(count);
  std::copy(verts.begin(), verts.end(), tmpVertices.begin());
  // Counted in vertices, four to a character: a limit of 3 on 20 vertices keeps 12 and blanks the
  // other 8. The 64-bit product cannot overflow for a large limit, and 0 blanks everything.
  const int64_t keep = 4 * static_cast<int64_t>(m_NumberOfLetters);
  size_t out = 0;
  for (size_t i = 0; static_cast<int64_t>(i) < keep && i < count; ++i) {
    tmpVerticesQuad[i % 4] = tmpVertices[i];
    if (i % 4 == 3) {
      std::copy(tmpVerticesQuad.begin(), tmpVerticesQuad.end(), verts.begin() + out);
      out += 4;
    }
  }
  // A trailing group of fewer than four is dropped like the quads past the limit.
  std::fill(verts.begin() + out, verts.end(), kNothing);
}

}  // namespace vesk
