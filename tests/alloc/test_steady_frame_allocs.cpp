// A steady frame allocates nothing: the room with all ten items in the bar and the menu open,
// drawn every frame by the offscreen renderer, and the title at rest, where a frame changes
// nothing. Operator new and delete are replaced for this binary alone (the main test binary
// and the sanitizer build keep the library's), counting the measuring thread's allocations
// while armed.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "tools/runner.h"

namespace {
thread_local bool t_armed = false;
std::atomic<long> g_news{0};
}  // namespace

void* operator new(std::size_t n) {
  if (t_armed) ++g_news;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (t_armed) ++g_news;
  const auto align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace vesk {
namespace {

struct SteadyCase {
  const char* name;
  const char* scene;
  std::string script;  // brings the scene to its steady state
  World::DrawMode mode;
};

std::string room_with_menu_open() {
  std::string s = "flag " + std::to_string(kFlagStoryClosed) + " 1\n";
  s += "flag " + std::to_string(kFlagHowtoplayClosed) + " 1\n";
  for (int item = 1; item <= 10; ++item)
    s += "flag " + std::to_string(flag_obtained(item)) + " 1\n";
  return s + "frames 1\ncall MovesVesk.STAGE001\ncall MovesWindowVesk.MenuOpen\nwait 1.5\n";
}

class SteadyFrame : public ::testing::TestWithParam<SteadyCase> {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vesk_allocs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + GetParam().name);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

const SteadyCase kCases[] = {
    {"RoomDrawnEveryFrame", "veskroom1", room_with_menu_open(), World::DrawMode::EveryFrame},
    {"TitleAtRest", "vesktitle", "wait 8\n", World::DrawMode::OnChange},
};
INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SteadyFrame, AllocatesNothing) {
  const SteadyCase& c = GetParam();
  Options o;
  o.scene = c.scene;
  o.draw_all = c.mode == World::DrawMode::EveryFrame;
  o.offline = true;
  o.store = (folder_ / "store.sqlite").string();
  o.cache = (folder_ / "cache").string();
  ScriptRunner runner(o, VESK_SOURCE_DIR "/content");
  ASSERT_TRUE(runner.start());
  ASSERT_EQ(runner.run(c.script, "steady"), kScriptPassed) << runner.message();
  World& world = *runner.engine().world;
  world.set_draw_mode(c.mode);
  FrameInput in;
  for (int i = 0; i < 30; ++i) world.frame(in);  // pictures decoded, labels laid out
  const long drawn = world.frames_drawn();
  // The counter is the one operator new reaches.
  g_news = 0;
  t_armed = true;
  auto probe = std::make_unique<int>(1);
  t_armed = false;
  ASSERT_EQ(g_news.load(), 1);
  g_news = 0;
  t_armed = true;
  for (int i = 0; i < 120; ++i) world.frame(in);
  t_armed = false;
  EXPECT_EQ(g_news.load(), 0) << "allocations in 120 steady frames";
  if (c.mode == World::DrawMode::EveryFrame) {
    EXPECT_EQ(world.frames_drawn(), drawn + 120);
  }
}

}  // namespace
}  // namespace vesk
