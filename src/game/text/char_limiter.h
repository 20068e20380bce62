// A mesh modifier of the label on its object that keeps only the first NumberOfLetters
// characters (quads). A label's mesh keeps one quad per character, so the quads past the limit
// stay in it as empty ones (no size, transparent) that draw nothing.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/reflect.h"
#include "engine/services/gfx.h"
#include "engine/ui.h"

namespace vesk {

class CharLimiter : public Component, public MeshModifier {
 public:
  VESK_COMPONENT(CharLimiter)

  // -1: no limit, the mesh is left alone.
  int NumberOfLetters() const { return m_NumberOfLetters; }
  // A new value makes the label rebuild its mesh.
  void NumberOfLetters(int value);

  void modify_mesh(std::span<TextVertex> verts) override;

  // Joins the label on the same object, after any modifiers already there.
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  int m_NumberOfLetters = -1;
  Ref<UiLabel> label_;
  // Shared by every limiter; they grow to the largest mesh seen and are never given back.
  static inline std::vector<TextVertex> tmpVertices;
  static inline std::array<TextVertex, 4> tmpVerticesQuad;
};

}  // namespace vesk
