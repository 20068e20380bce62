// A label lays its text out again only when the text, its style or its box changes; a fade
// that changes the modifiers' output every frame reruns the modifiers on the kept layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Halves the alpha of every vertex, once per run, and counts its runs.
struct Halver : MeshModifier {
  int runs = 0;
  void modify_mesh(std::span<TextVertex> v) override {
    ++runs;
    for (TextVertex& x : v) x.color.a *= 0.5f;
  }
};

class LabelLayout : public ::testing::Test {
 public:
  LabelLayout() : world(Services{.gfx = &gfx}) {
    Object& o = world.create_object("Label");
    o.set_size({600, 100});
    label = &o.add<UiLabel>();
    owner = &o.add<UiImage>();
    label->set_text("key");
  }
  float alpha() { return label->mesh()[0].color.a; }

  NullGfx gfx;  // counts the layouts
  World world;
  UiLabel* label = nullptr;
  UiImage* owner = nullptr;
  Halver half;
};

TEST_F(LabelLayout, AFadeRerunsTheModifiersOnTheKeptLayout) {
  label->add_modifier(*owner, half);
  EXPECT_EQ(alpha(), 0.5f);
  for (int frame = 0; frame < 5; ++frame) {
    label->set_vertices_dirty();
    // From the kept layout every time: halved once, never compounded.
    EXPECT_EQ(alpha(), 0.5f);
  }
  EXPECT_EQ(gfx.layouts, 1);
  EXPECT_EQ(half.runs, 6);
  label->mesh();
  EXPECT_EQ(half.runs, 6) << "nothing dirty, nothing rerun";
}

TEST_F(LabelLayout, RemovingTheLastModifierGivesBackThePlainLayout) {
  label->add_modifier(*owner, half);
  EXPECT_EQ(alpha(), 0.5f);
  label->remove_modifier(half);
  EXPECT_EQ(alpha(), 1.0f);
  label->add_modifier(*owner, half);
  EXPECT_EQ(alpha(), 0.5f);
}

// Every input of the layout, whether set through the label or written into its fields (as
// scene loading, scripts and the localizer do), lays it out again.
TEST_F(LabelLayout, AnyChangeToTheTextItsStyleOrItsBoxLaysItOutAgain) {
  const std::vector<std::pair<const char*, std::function<void(LabelLayout&)>>> changes = {
      {"set_text", [](LabelLayout& t) { t.label->set_text("door"); }},
      {"text field", [](LabelLayout& t) { t.label->text = "lock"; }},
      {"font size", [](LabelLayout& t) { t.label->fontSize = 64; }},
      {"colour",
       [](LabelLayout& t) {
         t.label->color = {1, 0, 0, 1};
       }},
      {"alignment", [](LabelLayout& t) { t.label->align = "left"; }},
      {"CJK face", [](LabelLayout& t) { t.label->cjk = true; }},
      {"box",
       [](LabelLayout& t) {
         t.label->object().set_size({300, 100});
       }},
      {"screen",
       [](LabelLayout& t) {
         t.gfx.screen = {720, 1280};
       }},
  };
  label->add_modifier(*owner, half);
  label->mesh();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    int before = gfx.layouts;
    change(*this);
    label->mesh();
    EXPECT_EQ(gfx.layouts, before + 1);
    label->set_vertices_dirty();
    label->mesh();
    EXPECT_EQ(gfx.layouts, before + 1);
  }
  EXPECT_EQ(label->mesh().size(), 16u);
  EXPECT_EQ(label->mesh()[0].pos.y, 64);
  EXPECT_EQ(alpha(), 0.5f);
}

}  // namespace
}  // namespace vesk
