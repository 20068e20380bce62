// One picture file drawn at several sizes: each size a frame draws comes from a raster of its
// own (a button at two widths in one window), while a picture that grows from frame to frame
// keeps a single raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/gfx.h"
#include "gfx_fixture.h"

namespace vesk {
namespace {

// 620 x 150 of a grid of lines two units wide, across and down: drawn at one size and then
// stretched to another, they blur, so a size drawn from another size's raster shows.
std::string stripes() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"620\" height=\"150\" "
      "viewBox=\"0 0 620 150\"><rect width=\"620\" height=\"150\" fill=\"#fff\"/>";
  for (int x = 0; x < 620; x += 4)
    svg += "<rect x=\"" + std::to_string(x) + "\" width=\"2\" height=\"150\" fill=\"#000\"/>";
  for (int y = 0; y < 150; y += 4)
    svg += "<rect y=\"" + std::to_string(y) +
           "\" width=\"620\" height=\"2\" fill=\"#f00\" fill-opacity=\"0.5\"/>";
  return svg + "</svg>";
}

class GfxSizes : public test::GfxFixture {
 protected:
  // The picture's pixels where it was drawn at `dst` (canvas units are pixels here).
  static Image part(const Image& img, Rect dst) {
    Image out{static_cast<int>(dst.w), static_cast<int>(dst.h), {}};
    for (int y = 0; y < out.h; ++y) {
      const uint8_t* row =
          &img.rgba[((static_cast<size_t>(dst.y) + y) * img.w + static_cast<size_t>(dst.x)) * 4];
      out.rgba.insert(out.rgba.end(), row, row + static_cast<size_t>(out.w) * 4);
    }
    return out;
  }
  static int largest_difference(const Image& a, const Image& b) {
    int most = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
      most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
  }
  Image drawn(const std::vector<std::pair<Picture, Rect>>& pictures) {
    gfx_->begin_frame();
    gfx_->draw_rect({0, 0, kCanvasWidth, kCanvasHeight}, {0, 0, 1, 1}, 0);
    for (auto [p, dst] : pictures) gfx_->draw_picture(p, dst, 0, {1, 1, 1, 1}, 1);
    gfx_->end_frame();
    return frame();
  }
};

TEST_F(GfxSizes, EachSizeAFrameDrawsLooksAsThatSizeDrawnAlone) {
  write_text("stripes.svg", stripes());
  Picture p = gfx_->load_picture("stripes.svg");
  ASSERT_TRUE(p);
  const Rect narrow{100, 100, 420, 150}, wide{100, 400, 620, 150}, tall{100, 700, 620, 210};
  // Drawn twice: a picture drawn at a new size is drawn scaled from the raster it has for one
  // frame, then rasterized at that size.
  auto alone = [&](Rect dst) {
    drawn({{p, dst}});
    return part(drawn({{p, dst}}), dst);
  };
  const Image narrow_alone = alone(narrow), wide_alone = alone(wide), tall_alone = alone(tall);
  for (bool wide_first : {false, true})
    for (int f = 0; f < 3; ++f) {
      Image img = wide_first ? drawn({{p, wide}, {p, narrow}, {p, tall}})
                             : drawn({{p, narrow}, {p, wide}, {p, tall}});
      if (f == 0) continue;
      SCOPED_TRACE(testing::Message()
                   << (wide_first ? "wide first" : "narrow first") << ", frame " << f);
      EXPECT_EQ(largest_difference(part(img, narrow), narrow_alone), 0);
      EXPECT_EQ(largest_difference(part(img, wide), wide_alone), 0);
      EXPECT_EQ(largest_difference(part(img, tall), tall_alone), 0);
    }
  EXPECT_EQ(gfx_cached_bytes(*gfx_), size_t{4} * (420 * 150 + 620 * 150 + 620 * 210));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GfxSizes, APictureThatGrowsKeepsOneRaster) {
  write_text("stripes.svg", stripes());
  Picture p = gfx_->load_picture("stripes.svg");
  ASSERT_TRUE(p);
  for (int w = 300; w <= 620; w += 20) drawn({{p, {0, 0, static_cast<float>(w), 150}}});
  drawn({{p, {0, 0, 620, 150}}});  // settled: rasterized at its last size
  drawn({{p, {0, 0, 620, 150}}});
  EXPECT_EQ(gfx_cached_bytes(*gfx_), size_t{4} * 620 * 150);
}

}  // namespace
}  // namespace vesk
