// How a scene's load grows with its size: 1k, 10k and 100k objects, each root holding a child
// that a component on the root references by path. With unique names the child is found by
// its name alone; with one name shared by every child ("Lid", as the room's views share
// "Back" and "Left") only the parent's name tells them apart. Both must load in time linear
// in the objects: the figure is the time an object at each size against the time an object
// at 1k of the same shape, so it is the slope, not a distance to a limit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/world.h"
#include "figures.h"

namespace vesk {
namespace {

class GrowthRef : public Component {
 public:
  VESK_COMPONENT(GrowthRef)
  Ref<Object> target;
};
VESK_TYPE(GrowthRef, VESK_FIELD(target))

enum class Shape { UniqueNames, SharedNameByPath };

std::string scene_text(Shape shape, int objects) {
  std::string text;
  text.reserve(static_cast<size_t>(objects) * 64);
  for (int i = 0; i < objects / 2; ++i) {
    std::string n = std::to_string(i);
    std::string child = shape == Shape::UniqueNames ? "Lid" + n : "Lid";
    std::string ref = shape == Shape::UniqueNames ? "@Lid" + n : "@Box" + n + "/Lid";
    text += "object Box" + n + "\n  component GrowthRef\n    target = " + ref + "\n  object " +
            child + "\n";
  }
  return text;
}

// Milliseconds for one load of `text` into a fresh world, the median of `runs`.
double load_ms(const std::string& text, int runs) {
  SceneLibrary lib(figures::kContent, nullptr, nullptr);
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    World world{Services{}};
    auto t0 = figures::Clock::now();
    bool ok = lib.load_text(text, "growth.scene", world);
    ms.push_back(figures::ms_since(t0));
    if (!ok) return -1;
  }
  return figures::median(ms);
}

void BM_SceneGrowth(benchmark::State& state, Shape shape) {
  const int objects = static_cast<int>(state.range(0));
  set_log_quiet(true);
  double base = 0, value = 0;
  for (auto _ : state) {
    base = load_ms(scene_text(shape, 1000), 9) / 1000;
    value = load_ms(scene_text(shape, objects), objects >= 100000 ? 3 : 5) / objects;
  }
  set_log_quiet(false);
  if (base <= 0 || value <= 0) {
    state.SkipWithError("the scene did not load");
    return;
  }
  // Microseconds an object, against the same shape at 1k objects.
  figures::report(state, value * 1000, base * 1000);
}
BENCHMARK_CAPTURE(BM_SceneGrowth, unique, Shape::UniqueNames)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneGrowth, shared, Shape::SharedNameByPath)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
