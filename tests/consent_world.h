// A world for the consent screen's tests: scenes written into a private folder, a graphics
// service that files every picture under its path (one handle per path, as the engine's), the
// offscreen device and a store that shows pending and committed values apart.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "spine_world.h"

namespace vesk::test {

class PathGfx final : public NullGfx {
 public:
  PathGfx() { screen = {1080, 2340}; }
  std::vector<std::string> loaded;  // every load_picture call, in order

  Picture load_picture(std::string_view path) override {
    loaded.emplace_back(path);
    auto [it, added] = ids_.try_emplace(std::string(path), static_cast<int32_t>(ids_.size()));
    return Picture{it->second};
  }
  // The handle a path was given; empty if it was never loaded.
  Picture picture_of(std::string_view path) const {
    auto it = ids_.find(path);
    return it == ids_.end() ? Picture{} : Picture{it->second};
  }
  Picture make_picture(int, int) override { return Picture{1000000}; }
  void set_pixels(Picture, const Image&) override {}
  Vec2 picture_size(Picture) override { return {320, 240}; }
  int layout_text(std::string_view, const TextStyle&, float, float,
                  std::vector<TextVertex>& out) override {
    out.clear();
    return 0;
  }

 private:
  std::map<std::string, int32_t, std::less<>> ids_;
};

// The spine's world over PathGfx, where an object is found whether active or not.
class ConsentWorld : public BasicSpineWorld<PathGfx> {
 public:
  using BasicSpineWorld::BasicSpineWorld;
  // The object of that name, active or not; null unless exactly one matches.
  Object* object(std::string_view name) const {
    std::vector<Object*> found = world->find_all(name);
    return found.size() == 1 ? found[0] : nullptr;
  }
};

}  // namespace vesk::test
