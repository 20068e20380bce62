// The window's size from the display's usable area: 9:16 portrait, within both sides, at 90%
// of the height unless the width is what holds it back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/window_sdl.h"

namespace vesk {
namespace {

struct SizeCase {
  const char* what;
  int usable_w, usable_h;
  int w, h;
};

const SizeCase kSizes[] = {
    {"a phone, 1080x2340: the width holds it", 1080, 2340, 1080, 1920},
    {"a phone, 1440x3120", 1440, 3120, 1440, 2560},
    {"a phone, 720x1280: exactly 9:16", 720, 1280, 648, 1152},
    {"a landscape desktop, 1920x1080", 1920, 1080, 546, 972},
    {"a desktop less a panel, 1920x1040", 1920, 1040, 526, 936},
    {"a 4K desktop", 3840, 2160, 1093, 1944},
    {"a tiny screen, 160x120", 160, 120, 60, 108},
    {"a narrow strip, 20x2000", 20, 2000, 20, 35},
    {"one pixel", 1, 1, 1, 1},
    {"a line, 5x1", 5, 1, 1, 1},
};

TEST(PortraitSize, FitsTheUsableAreaAtNineBySixteen) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.what);
    const PortraitSize s = portrait_size(c.usable_w, c.usable_h);
    EXPECT_EQ(s.w, c.w);
    EXPECT_EQ(s.h, c.h);
  }
}

// Over a sweep of areas: never wider or taller than the area, never empty, and 9:16 to within
// the pixel that rounding takes.
TEST(PortraitSize, StaysInsideAndKeepsItsShapeOverASweep) {
  for (int uw = 1; uw <= 4000; uw += 37)
    for (int uh = 1; uh <= 4000; uh += 41) {
      const PortraitSize s = portrait_size(uw, uh);
      ASSERT_GE(s.w, 1) << uw << "x" << uh;
      ASSERT_GE(s.h, 1) << uw << "x" << uh;
      ASSERT_LE(s.w, uw) << uw << "x" << uh;
      ASSERT_LE(s.h, uh) << uw << "x" << uh;
      if (s.w >= 9 && s.h >= 16) {
        ASSERT_LE(std::abs(s.w * 16 - s.h * 9), 16) << uw << "x" << uh;
      }
    }
}

}  // namespace
}  // namespace vesk
