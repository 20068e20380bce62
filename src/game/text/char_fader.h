// A mesh modifier of the label on its object that sets the opacity of one character (quad),
// replacing the alpha of its four vertices.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/reflect.h"
#include "engine/services/gfx.h"
#include "engine/ui.h"

namespace vesk {

class CharFader : public Component, public MeshModifier {
 public:
  VESK_COMPONENT(CharFader)

  // Character `charIndex` (-1: none, the mesh is left alone) at opacity alpha / 255. Always
  // makes the label rebuild its mesh, even when nothing changed.
  void SetCharAlpha(int charIndex, uint8_t alpha);

  void modify_mesh(std::span<TextVertex> verts) override;

  // Joins the label on the same object, after any modifiers already there.
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  int charIndex = -1;
  uint8_t alpha = 0;
  Ref<UiLabel> label_;
  // Shared by every fader; they grow to the largest mesh seen and are never given back.
  static inline std::vector<TextVertex> tmpVertices;
  static inline std::array<TextVertex, 4> tmpVerticesQuad;
};

}  // namespace vesk
