// SVG pictures rasterized in bands on worker threads: the same pixels whatever the number of
// threads, bands that join without a seam, the whole picture where a band would change it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/svg_raster.h"

namespace vesk {
namespace {

// A 300 x 700 drawing, tall enough for several bands: a gradient backdrop over every pixel,
// shapes across the band edges and a stroke.
std::string scene_svg(const std::string& root_extra = "", const std::string& defs_extra = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"700\" "
         "viewBox=\"0 0 300 700\"" +
         root_extra + "><defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"" +
         defs_extra +
         "><stop offset=\"0\" stop-color=\"#203040\"/><stop offset=\"1\" "
         "stop-color=\"#d0a070\"/></linearGradient></defs>"
         "<rect width=\"300\" height=\"700\" fill=\"url(#g)\"/>"
         "<circle cx=\"150\" cy=\"250\" r=\"110\" fill=\"#4b79c9\"/>"
         "<path d=\"M20 380 L280 520 L40 640 Z\" fill=\"#f0c23b\" stroke=\"#2b2233\" "
         "stroke-width=\"7\" stroke-linejoin=\"round\"/></svg>";
}

Raster rasterize(const std::string& svg, int threads, int width, int natural_h = 700) {
  SvgRasterizer r(threads);
  return r.finish(r.start(svg, 300, natural_h, width));
}

// Pixels whose channels differ by more than `tolerance`.
size_t differing(const Raster& a, const Raster& b, int tolerance) {
  size_t n = 0;
  for (size_t i = 0; i < a.argb.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      int d = static_cast<int>((a.argb[i] >> shift) & 0xFF) -
              static_cast<int>((b.argb[i] >> shift) & 0xFF);
      if (std::abs(d) > tolerance) {
        ++n;
        break;
      }
    }
  return n;
}

TEST(SvgRaster, GivesTheSamePixelsWhateverTheNumberOfThreads) {
  for (int width : {300, 451, 1080}) {
    SCOPED_TRACE(width);
    Raster alone = rasterize(scene_svg(), 0, width);
    Raster shared = rasterize(scene_svg(), 3, width);
    ASSERT_GT(alone.w, 0);
    EXPECT_EQ(alone.w, width);
    EXPECT_EQ(shared.w, alone.w);
    EXPECT_EQ(shared.h, alone.h);
    EXPECT_EQ(shared.argb, alone.argb);
  }
}

// preserveAspectRatio keeps a picture in one piece; with the same aspect it draws the same.
TEST(SvgRaster, BandsJoinIntoThePictureDrawnWhole) {
  Raster banded = rasterize(scene_svg(), 2, 600);
  Raster whole = rasterize(scene_svg(" preserveAspectRatio=\"xMidYMid meet\""), 2, 600);
  ASSERT_GT(banded.w, 0);
  ASSERT_EQ(banded.w, whole.w);
  ASSERT_EQ(banded.h, whole.h);
  EXPECT_EQ(banded.h, 1400);
  // Only antialiased edges may round apart; no row of a band edge is missing.
  EXPECT_LT(differing(banded, whole, 3), banded.argb.size() / 200);
  EXPECT_TRUE(banded.opaque);
  EXPECT_TRUE(whole.opaque);
}

// A gradient in user space spans the viewport, which a band would shrink: such a picture is
// drawn whole, exactly as the one-piece path draws it.
TEST(SvgRaster, DrawsWholeWhereABandWouldChangeThePicture) {
  const std::string user_space = scene_svg("", " gradientUnits=\"userSpaceOnUse\"");
  const std::string one_piece =
      scene_svg(" preserveAspectRatio=\"xMidYMid meet\"", " gradientUnits=\"userSpaceOnUse\"");
  EXPECT_EQ(rasterize(user_space, 3, 300).argb, rasterize(one_piece, 3, 300).argb);
}

TEST(SvgRaster, TellsOpaquePicturesFromOnesWithHoles) {
  std::string holes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"700\" "
      "viewBox=\"0 0 300 700\"><rect width=\"300\" height=\"690\" fill=\"#808080\"/></svg>";
  Raster r = rasterize(holes, 2, 300);
  ASSERT_EQ(r.h, 700);
  EXPECT_FALSE(r.opaque);
  EXPECT_EQ(r.argb[static_cast<size_t>(10) * 300 + 5], 0xFF808080u);
  EXPECT_EQ(r.argb[static_cast<size_t>(699) * 300 + 5] >> 24, 0u);
}

TEST(SvgRaster, AFileThatIsNoPictureGivesNoRaster) {
  for (const char* text : {"", "not a picture at all", "<svg width=\"300\" height=\"700\""}) {
    SCOPED_TRACE(text);
    Raster r = rasterize(text, 2, 300);
    EXPECT_EQ(r.w, 0);
    EXPECT_TRUE(r.argb.empty());
  }
}

// Several pictures under way at once, finished out of order, each keep their own pixels.
TEST(SvgRaster, KeepsJobsApart) {
  SvgRasterizer r(3);
  auto a = r.start(scene_svg(), 300, 700, 300);
  auto b = r.start(scene_svg(), 300, 700, 600);
  Raster rb = r.finish(b);
  Raster ra = r.finish(a);
  EXPECT_EQ(ra.w, 300);
  EXPECT_EQ(rb.w, 600);
  EXPECT_EQ(ra.argb, rasterize(scene_svg(), 0, 300).argb);
  EXPECT_EQ(rb.argb, rasterize(scene_svg(), 0, 600).argb);
  EXPECT_TRUE(SvgRasterizer::done(*a));
}

// A raster let go before its bands were taken (a resize leaves the old scale's behind) is not
// run for nobody: only jobs someone still holds stay queued, and they come out right.
TEST(SvgRaster, JobsNobodyHoldsAreDroppedUnrun) {
  SvgRasterizer r(0);  // no workers: nothing runs but what finish() takes
  auto held = r.start(scene_svg(), 300, 700, 300);
  for (int i = 0; i < 10; ++i) r.start(scene_svg(), 300, 700, 400 + i);
  auto last = r.start(scene_svg(), 300, 700, 600);
  EXPECT_EQ(r.queued(), 12u);
  Raster rl = r.finish(last);
  EXPECT_EQ(r.queued(), 1u);
  EXPECT_EQ(rl.argb, rasterize(scene_svg(), 0, 600).argb);
  Raster rh = r.finish(held);
  EXPECT_EQ(r.queued(), 0u);
  EXPECT_EQ(rh.argb, rasterize(scene_svg(), 0, 300).argb);
}

// Without workers nothing else takes them out: a page at rest after a resize finishes no
// raster, and each phone turn left six behind with their SVG text.
TEST(SvgRaster, DropsJobsNobodyHoldsWhenAsked) {
  for (int threads : {0, 2}) {
    SCOPED_TRACE(threads);
    SvgRasterizer r(threads);
    auto held = r.start(scene_svg(), 300, 700, 300);
    for (int i = 0; i < 10; ++i) r.start(scene_svg(), 300, 700, 400 + i);
    r.drop_unheld();
    EXPECT_LE(r.queued(), 1u);
    EXPECT_EQ(r.finish(held).argb, rasterize(scene_svg(), 0, 300).argb);
    EXPECT_EQ(r.queued(), 0u);
  }
}

// Without workers a raster started ahead runs only when finished, and a resize may leave it
// for ever: waiting in the queue, it holds no pixels (a page's views held 12 MB a phone turn).
// Workers get their buffer at the start, so bands can run at once.
TEST(SvgRaster, QueuedJobsHoldPixelsOnlyWithWorkers) {
  {
    SvgRasterizer r(0);
    std::vector<std::shared_ptr<SvgRasterizer::Job>> ahead;
    for (int i = 0; i < 8; ++i) ahead.push_back(r.start(scene_svg(), 300, 700, 900 + i));
    EXPECT_EQ(r.queued(), 8u);
    EXPECT_EQ(r.queued_bytes(), 0u);
    Raster last = r.finish(ahead.back());
    EXPECT_EQ(last.w, 907);
    EXPECT_EQ(last.argb, rasterize(scene_svg(), 0, 907).argb);
    EXPECT_EQ(r.queued_bytes(), 0u);
    // A recycled buffer serves the next one.
    const uint32_t* buffer = last.argb.data();
    r.recycle(std::move(last.argb));
    Raster next = r.finish(ahead[0]);
    EXPECT_EQ(next.argb.data(), buffer);
    EXPECT_EQ(next.argb, rasterize(scene_svg(), 0, 900).argb);
  }
  // A picture too short for bands runs whole: only the finishing thread sizes its buffer.
  SvgRasterizer none(0);
  Raster small = none.finish(none.start(scene_svg(), 300, 700, 40));
  EXPECT_GT(small.w, 0);
  EXPECT_EQ(small.argb, rasterize(scene_svg(), 2, 40).argb);
}

}  // namespace
}  // namespace vesk
