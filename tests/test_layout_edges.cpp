// Nothing the player needs sits in the outer 2% of the canvas, where a phone's rounded corners,
// its notch or a case can hide it: every control and every text of every screen, the room's
// windows as they stand when shown, and the arrows and close buttons of every room view and
// close-up (placed by tools/make_room_scene.py).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {
namespace {

constexpr const char* kContent = VESK_SOURCE_DIR "/content";

void for_each_object(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (const auto& child : o.children()) for_each_object(*child, fn);
}

std::string path_of(const Object& o) {
  std::string path = o.name();
  for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

const Object& root_of(const Object& o) {
  const Object* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}

// What the player reads or taps: a button, a slider, a list, a text that is not empty. A
// control covering the whole canvas (a window's backdrop that swallows taps) is no placed
// control.
bool needed(Object& o) {
  const Rect r = o.canvas_rect();
  if (r.w >= kCanvasWidth && r.h >= kCanvasHeight) return false;
  if (o.get<UiButton>() || o.get<UiSlider>() || o.get<UiDropdown>()) return true;
  const UiLabel* label = o.get<UiLabel>();
  return label && !label->text.empty();
}

TEST(LayoutEdges, EveryControlAndTextClearsTheCanvasEdge) {
  const float mx = kCanvasWidth * 0.02f, my = kCanvasHeight * 0.02f;
  for (const char* scene :
       {"splash", "gdpr", "vesktitle", "veskroom1", "veskending1", "veskending2"}) {
    SCOPED_TRACE(scene);
    SceneLibrary library(kContent, nullptr, nullptr);
    World world(Services{.scenes = &library});
    ASSERT_TRUE(world.load_scene_now(scene));
    int checked = 0;
    for (const auto& root : world.roots()) {
      // Of the room's strips of views and close-ups, the controls every one of them has: the
      // arrows and the close button, each as its view or close-up stands when shown.
      const bool strip = root->name() == "RoomViews" || root->name() == "RoomCloseups";
      for_each_object(*root, [&](Object& o) {
        if (!needed(o)) return;
        Rect r = o.canvas_rect();
        if (strip) {
          const std::string& n = o.name();
          if (n != "Left" && n != "Right" && n != "Back" && n != "Close") return;
          const Object* panel = o.parent();
          if (!panel || !panel->parent()) return;
          r.x -= panel->canvas_rect().x;
        } else {
          // A window waits off to a side and slides in to the canvas's centre.
          const Vec3 at = root_of(o).position();
          if (std::abs(at.x) >= kCanvasWidth) r.x -= at.x;
        }
        ++checked;
        EXPECT_TRUE(r.x >= mx && r.y >= my && r.x + r.w <= kCanvasWidth - mx &&
                    r.y + r.h <= kCanvasHeight - my)
            << path_of(o) << " at " << r.x << ", " << r.y << " size " << r.w << " x " << r.h;
      });
    }
    EXPECT_GT(checked, 5);
  }
}

}  // namespace
}  // namespace vesk
