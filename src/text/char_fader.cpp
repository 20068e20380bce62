/*
 * Overrides the opacity of one character in a label. It registers with the label as a mesh
 * modifier, and each change marks the vertices dirty so that the label runs modify_mesh again on a
 * fresh mesh.
 */
#include "text/char_fader.h"

#include <algorithm>
#include <cstdint>

namespace vesk {

VESK_TYPE(CharFader)

namespace {
// No size and transparent: the text drawer skips it.
constexpr TextVertex kNothing{{0, 0}, {0, 0}, {0, 0, 0, 0}};
}  // namespace

void CharFader::on_create() {
  label_ = Ref<UiLabel>(object().get<UiLabel>());
  if (UiLabel* l = label_.get()) l->add_modifier(*this, *this);
}

void CharFader::on_enable() {
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharFader::on_disable() {
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharFader::SetCharAlpha(int index, uint8_t a) {
  charIndex = index;
  alpha = a;
  if (UiLabel* l = label_.get()) l->set_vertices_dirty();
}

void CharFader::modify_mesh(std::span<TextVertex> verts) {
  // With index -1, or while not live, the mesh passes through untouched.
  if (!live() || charIndex == -1) return;
  const size_t count = verts.size();
  if (tmpVertices.size() < count) tmpVertices.resize(count);
  std::copy(verts.begin(), verts.end(), tmpVertices.begin());
  if (count == 0) return;
  const float a = static_cast<float>(alpha) / 255;
  size_t out = 0;
  for (size_t i = 0; i < count; ++i) {
    tmpVerticesQuad[i % 4] = tmpVertices[i];
    // Four vertices make one character: index 2 covers vertices 8 to 11. Alpha is replaced, not
    // multiplied, so 51 gives 0.2 whatever the label's own opacity.
    if (static_cast<int64_t>(i / 4) == charIndex) tmpVerticesQuad[i % 4].color.a = a;
    if (i % 4 == 3) {
      std::copy(tmpVerticesQuad.begin(), tmpVerticesQuad.end(), verts.begin() + out);
      out += 4;
    }
  }
  std::fill(verts.begin() + out, verts.end(), kNothing);
}

}  // namespace vesk
