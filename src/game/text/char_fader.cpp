#include "game/text/char_fader.h"

#include <algorithm>
#include <cstddef>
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

// Every whole quad comes back from the scratch copy in one block, the faded one through the
// scratch quad with its alpha replaced.
void CharFader::modify_mesh(std::span<TextVertex> verts) {
  if (!live() || charIndex == -1) return;
  const size_t count = verts.size();
  if (tmpVertices.size() < count) tmpVertices.resize(count);
  std::copy(verts.begin(), verts.end(), tmpVertices.begin());
  if (count == 0) return;
  const size_t whole = count / 4 * 4;
  std::copy(tmpVertices.begin(), tmpVertices.begin() + static_cast<std::ptrdiff_t>(whole),
            verts.begin());
  if (charIndex >= 0 && static_cast<size_t>(charIndex) < whole / 4) {
    const size_t first = 4 * static_cast<size_t>(charIndex);
    const float a = static_cast<float>(alpha) / 255;
    for (size_t k = 0; k < 4; ++k) {
      tmpVerticesQuad[k] = tmpVertices[first + k];
      tmpVerticesQuad[k].color.a = a;
      verts[first + k] = tmpVerticesQuad[k];
    }
  }
  std::fill(verts.begin() + static_cast<std::ptrdiff_t>(whole), verts.end(), kNothing);
}

}  // namespace vesk
