// Drawing only on change: a world in OnChange mode draws a frame exactly when what it would
// draw differs from the frame last drawn, and runs every frame in full either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Runs a small scene against a renderer that only counts calls, and checks in which frames the
// world decides to draw. A started frame is the unit of measure: the scene's helper runs one world
// frame and reports by how much the begun count grew, so 1 means drawn and 0 means run but
// skipped. Changes come from outside, from a hook inside a component's update, from a slide or
// from a tap. Each test first lets the opening draw pass, since that one happens without any
// change.
class CountingGfx final : public NullGfx {
 public:
  void begin_frame() override { ++begun; }
  void draw_picture(Picture, Rect, float, Color, float) override { ++draws; }
  void draw_rect(Rect, Color, float) override { ++draws; }
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override { ++draws; }
  void draw_overlay(Picture, Rect, Color) override { ++draws; }
  int begun = 0, draws = 0;
};

// Draws a dimming overlay while `alpha` is above zero, as a fade does; counts its updates.
class Veil : public Component {
 public:
  VESK_COMPONENT(Veil)
  float alpha = 0;
  int updates = 0;
  std::function<void()> hook;  // runs once, in the next update
  void on_update() override {
    ++updates;
    // The hook is moved out of the member before it is called, so later updates find it empty, and
    // the callable stays alive until its own call has returned.
    if (hook) std::exchange(hook, nullptr)();
  }
  void on_overlay() override {
    // At zero alpha no overlay call is made at all, so a still scene's overlay pass is empty. The
    // test writes the field directly, with no setter to announce the change.
    if (alpha > 0) services().gfx->draw_overlay(Picture{}, {0, 0, 100, 100}, {0, 0, 0, alpha});
  }
};
VESK_TYPE(Veil)

class Switch : public Component {
 public:
  VESK_COMPONENT(Switch)
  Object* target = nullptr;
  void Hide() { target->set_active(false); }
};
// Listing Hide as an operation is what lets the tap test look it up by name and bind it to a
// button.
VESK_TYPE(Switch, VESK_OP(Hide))

struct Scene {
  CountingGfx gfx;
  // Declared after the renderer because it holds the renderer's address: members are destroyed in
  // reverse order, so the world goes first.
  World world{Services{.gfx = &gfx}};
  Object* image = nullptr;
  Object* label = nullptr;
  Object* slider = nullptr;
  Veil* veil = nullptr;
  Object* hidden = nullptr;

  Scene() {
    world.set_draw_mode(World::DrawMode::OnChange);
    image = &world.create_object("Image");
    image->set_size({200, 200});
    image->add<UiImage>().picture = Picture{3};
    label = &world.create_object("Label");
    label->add<UiLabel>().set_text("still");
    slider = &world.create_object("Slider");
    slider->add<UiSlider>();
    hidden = &world.create_object("Hidden");
    hidden->add<UiImage>().color = {1, 0, 0, 1};
    // Inactive from the start, so that activating it later is a visible change.
    hidden->set_active(false);
    veil = &world.create_object("Veil").add<Veil>();
  }
  // Frames drawn by the next one frame.
  int frame() {
    int before = gfx.begun;
    world.frame(FrameInput{});
    return gfx.begun - before;
  }
};

TEST(DrawOnChange, AStillScreenIsDrawnOnceAndEachChangeOnceInItsOwnFrame) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool between_frames = true;  // also made between two frames, as the runner's commands are
  };
  const std::vector<Case> cases = {
      {"an object shown", [](Scene& s) { s.hidden->set_active(true); }},
      {"an object moved",
       [](Scene& s) {
         s.image->set_position({5, 0, 0});
       }},
      {"an object turned", [](Scene& s) { s.image->set_rotation(10); }},
      {"an object resized",
       [](Scene& s) {
         s.image->set_size({210, 200});
       }},
      {"another picture", [](Scene& s) { s.image->get<UiImage>()->picture = Picture{4}; }},
      {"a tint",
       [](Scene& s) {
         s.image->get<UiImage>()->color = {1, 1, 1, 0.5f};
       }},
      {"a fill", [](Scene& s) { s.image->get<UiImage>()->set_fill(0.5f); }},
      {"a text", [](Scene& s) { s.label->get<UiLabel>()->set_text("moved on"); }},
      {"a text colour",
       [](Scene& s) {
         s.label->get<UiLabel>()->set_color({1, 0, 0, 0.5f});
       }},
      {"a slider", [](Scene& s) { s.slider->get<UiSlider>()->set_value_without_notify(0.5f); }},
      {"the overlay pass", [](Scene& s) { s.veil->alpha = 0.5f; }},
      {"a picture's pixels",
       [](Scene& s) {
         Image img;
         img.w = img.h = 1;
         img.rgba.assign(4, 255);
         // Picture 3 is the one the image shows. The object keeps the same picture handle and only
         // the pixels behind it differ.
         s.world.services().gfx->set_pixels(Picture{3}, img);
       },
       false},
      {"a request", [](Scene& s) { s.world.request_draw(); }},
  };
  for (const Case& c : cases)
    for (bool inside : {true, false}) {
      // Of the 13 cases, 12 run both ways and the pixel change runs only inside an update, which
      // makes 25 runs, each on a fresh scene.
      if (!inside && !c.between_frames) continue;
      SCOPED_TRACE(std::string(c.what) + (inside ? " in an update" : " between frames"));
      Scene s;
      EXPECT_EQ(s.frame(), 1) << "the first frame";
      EXPECT_EQ(s.frame(), 0);
      EXPECT_EQ(s.frame(), 0);
      // Between frames, as the runner's commands, or inside one, as a component's update.
      s.veil->updates = 0;
      // No frame has this number, so a draw before the change, in frame 0, fails the comparison
      // below.
      int changed_at = -1;
      int drawn = 0;
      // The change comes at frame 1, so the expected draws are 0, 1, 0, 0. With a hook, the change
      // happens during that frame's update and must still be drawn by the same frame.
      for (int f = 0; f < 4; ++f) {
        if (f == 1) {
          if (inside)
            s.veil->hook = [&] { c.change(s); };
          else
            c.change(s);
          changed_at = f;
        }
        int n = s.frame();
        drawn += n;
        if (n) {
          EXPECT_EQ(f, changed_at);
        }
      }
      EXPECT_EQ(drawn, 1);
      EXPECT_EQ(s.veil->updates, 4) << "undrawn frames still run";
    }
}

TEST(DrawOnChange, ASlideIsDrawnInEveryFrameItMovesAndNoOther) {
  Scene s;
  s.frame();
  s.world.slide(*s.image, {300, 0, 0}, 0.1f);
  float was = s.image->position().x;
  int moved = 0;
  for (int f = 0; f < 12; ++f) {
    int n = s.frame();
    float now = s.image->position().x;
    // The position before and after the frame decides what is expected, so the test need not know
    // how many frames the slide lasts.
    EXPECT_EQ(n, now != was ? 1 : 0) << "frame " << f;
    moved += now != was;
    was = now;
  }
  // Without this, a slide that jumped to its end in one frame would also pass.
  EXPECT_GE(moved, 5);
  EXPECT_EQ(s.image->position().x, 300);
}

TEST(DrawOnChange, ATapIsAnsweredInTheFrameThatTakesIt) {
  Scene s;
  Object& button = s.world.create_object("Button");
  button.set_size({100, 100});
  button.set_position({300, 300, 0});
  Switch& sw = button.add<Switch>();
  sw.target = s.image;
  button.add<UiButton>().onClick.push_back(
      Binding{Ref<Component>(&sw), Switch::static_type().find_op("Hide")});
  s.frame();
  EXPECT_EQ(s.frame(), 0);
  FrameInput in;
  in.taps.push_back(button.canvas_center());
  int before = s.gfx.begun;
  // Calls the world directly because the scene's helper passes an input without taps.
  s.world.frame(in);
  EXPECT_EQ(s.gfx.begun - before, 1);
  EXPECT_FALSE(s.image->active());
  EXPECT_EQ(s.frame(), 0);
}

TEST(DrawOnChange, TheOtherModesKeepTheirRules) {
  Scene every;
  // Replaces the on-change mode set by the scene's constructor, before any frame has run.
  every.world.set_draw_mode(World::DrawMode::EveryFrame);
  Scene asked;
  asked.world.set_draw_mode(World::DrawMode::OnRequest);
  int drawn_every = 0, drawn_asked = 0;
  for (int f = 0; f < 5; ++f) {
    if (f == 2) {
      every.image->set_position({9, 0, 0});
      asked.image->set_position({9, 0, 0});
    }
    drawn_every += every.frame();
    drawn_asked += asked.frame();
  }
  EXPECT_EQ(drawn_every, 5);
  // Neither the first frame nor the move at frame 2 counts as a request, and this test makes none.
  EXPECT_EQ(drawn_asked, 0) << "offscreen, only what someone looks at";
}

}  // namespace
}  // namespace vesk
