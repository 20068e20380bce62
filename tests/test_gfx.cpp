// The SDL drawing backend, offscreen: letterbox, text meshes, pictures and their cache, PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "engine/log.h"
#include "engine/services/gfx.h"
#include "gfx_fixture.h"
#include "image_compare.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Fixed system paths, so the font fallback test needs both files installed. This one is used for
// its folder, which is handed over as a place to search; the one below is passed as a face file
// itself.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Rows run top to bottom with four bytes a pixel, so (7, 5) in a 50-wide image starts at byte (5 *
// 50 + 7) * 4 = 1028. The cast keeps the product out of int range limits. Nothing checks bounds: x
// and y must lie inside the image.
std::array<int, 4> pixel(const Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Alpha is compared too, so expected colours need 255 there for an opaque screen. The default
// slack of 2 absorbs rounding in scaling and blending; pass 0 where the bytes must match exactly.
void expect_pixel(const Image& img, int x, int y, std::array<int, 4> want, int tol = 2) {
  std::array<int, 4> got = pixel(img, x, y);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(got[c], want[c], tol) << "pixel " << x << "," << y << " channel " << c;
}

Image solid(int w, int h, std::array<uint8_t, 4> c) {
  Image img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), c.begin(), c.end());
  return img;
}

// Edges of one character's box. The ink flag is false for a collapsed box, which is how blanks and
// missing glyphs appear in a mesh.
struct Quad {
  float l, t, r, b;
  bool ink;
};

// Reads opposite corners, vertex 0 (top-left) and vertex 2 (bottom-right), so it suits only meshes
// as laid out, before any turning. Character k owns vertices 4k to 4k + 3; the caller must keep k
// below size / 4.
Quad quad(const std::vector<TextVertex>& v, size_t k) {
  const TextVertex* q = &v[k * 4];
  return {q[0].pos.x, q[0].pos.y, q[2].pos.x, q[2].pos.y,
          q[2].pos.x > q[0].pos.x && q[2].pos.y > q[0].pos.y};
}

using GfxTest = test::GfxFixture;

// ---- letterbox ----

TEST(GfxLetterbox, MapsTheCanvasIntoTheScreenBothWays) {
  struct Case {
    int w, h;
    float scale, ox, oy;
  };
  // The scale is the smaller of w / 1080 and h / 1920, and the spare room is split evenly. For
  // 2340 x 1080 that is 1080 / 1920 = 0.5625, the canvas is 607.5 wide, and each side bar is (2340
  // - 607.5) / 2 = 866.25.
  const Case cases[] = {
      {1080, 2340, 1, 0, 210},
      {1080, 1920, 1, 0, 0},
      {2340, 1080, 0.5625f, 866.25f, 0},
      {500, 500, 500.0f / 1920, 109.375f, 0},
  };
  // One backend serves all cases, so each resize must replace the previous mapping completely.
  auto gfx = make_surface_gfx(100, 100, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    gfx_set_screen_size(*gfx, c.w, c.h);
    EXPECT_FLOAT_EQ(gfx->screen_size().x, static_cast<float>(c.w));
    EXPECT_FLOAT_EQ(gfx->screen_size().y, static_cast<float>(c.h));
    const Vec2 points[] = {{0, 0}, {kCanvasWidth, kCanvasHeight}, {540, 960}, {100, 1500}};
    for (Vec2 p : points) {
      Vec2 s = gfx->canvas_to_screen(p);
      EXPECT_NEAR(s.x, c.ox + p.x * c.scale, 1e-3);
      EXPECT_NEAR(s.y, c.oy + p.y * c.scale, 1e-3);
      // Going back divides by the scale, which magnifies rounding: nearly four times at 500 /
      // 1920. Hence the looser tolerance than on the way out.
      Vec2 back = gfx->screen_to_canvas(s);
      EXPECT_NEAR(back.x, p.x, 1e-2);
      EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    // With equal bars on both sides, the middle of the screen is the middle of the canvas whatever
    // the screen's shape.
    Vec2 mid = gfx->screen_to_canvas({c.w / 2.0f, c.h / 2.0f});
    EXPECT_NEAR(mid.x, 540, 1e-2);
    EXPECT_NEAR(mid.y, 960, 1e-2);
  }
}

TEST_F(GfxTest, BarsStayBlackAndOverlaysCoverTheWholeScreen) {
  gfx_set_screen_size(*gfx_, 2340, 1080);
  gfx_->begin_frame();
  // Reaches far past the canvas: the bars must not show it.
  gfx_->draw_rect({-500, -500, 2080, 2920}, {1, 1, 1, 1}, 0);
  gfx_->end_frame();
  Image img = frame();
  ASSERT_EQ(img.w, 2340);
  ASSERT_EQ(img.h, 1080);
  expect_pixel(img, 10, 540, {0, 0, 0, 255});
  // The canvas spans x from 866.25 to 1473.75 here, so 864 is the last stretch of the bar and 868
  // is just inside. The two samples pin the edge to within a few pixels.
  expect_pixel(img, 864, 540, {0, 0, 0, 255});
  expect_pixel(img, 868, 540, {255, 255, 255, 255});
  expect_pixel(img, 1170, 540, {255, 255, 255, 255});
  expect_pixel(img, 2330, 540, {0, 0, 0, 255});

  gfx_->begin_frame();
  // An overlay's rectangle is in screen pixels, not canvas units, and is not clipped to the
  // canvas. An empty picture gives a flat fill in the tint colour.
  gfx_->draw_overlay(Picture{}, {0, 0, 2340, 1080}, {1, 0, 0, 1});
  gfx_->end_frame();
  img = frame();
  expect_pixel(img, 10, 540, {255, 0, 0, 255});
  expect_pixel(img, 1170, 540, {255, 0, 0, 255});

  // The next frame starts from black everywhere.
  gfx_->begin_frame();
  gfx_->end_frame();
  expect_pixel(frame(), 1170, 540, {0, 0, 0, 255});
}

// ---- text meshes ----

TEST_F(GfxTest, LayoutWritesFourVerticesPerCharacter) {
  struct Case {
    const char* text;
    size_t chars;
  };
  // Characters are code points, not bytes: the é takes two bytes but one quad. Spaces and newlines
  // count as well, so a quad's index matches its place in the string. A sequence cut short still
  // makes one character, while a stray continuation byte adds none.
  const Case cases[] = {
      {"", 0},
      {"Hello world", 11},
      {"two\nlines", 9},
      {"\n\n", 2},
      {"trailing   ", 11},
      {"日本語のテキスト", 8},
      {"mixed 日本 text", 13},
      {"café", 4},
      {"\xE3\x81", 1},  // cut short
      {"x\x80y", 2},    // a stray continuation byte
  };
  TextStyle style;
  style.color = {0.2f, 0.4f, 0.6f, 0.8f};
  std::vector<TextVertex> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int atlas = gfx_->layout_text(c.text, style, 600, 200, out);
    EXPECT_EQ(out.size(), c.chars * 4);
    // A negative atlas index means there is nothing to draw with. Text made of newlines alone
    // still gets a valid one, although all its quads are empty.
    EXPECT_EQ(atlas >= 0, c.chars > 0);
    // Empty quads carry the style's colour too, so code that recolours or fades a mesh can treat
    // all vertices alike.
    for (const TextVertex& v : out) EXPECT_EQ(v.color, style.color);
  }
}

TEST_F(GfxTest, LayoutReusesTheOutputVector) {
  TextStyle style;
  std::vector<TextVertex> out;
  gfx_->layout_text("a rather long label to size the buffer", style, 2000, 100, out);
  const TextVertex* data = out.data();
  gfx_->layout_text("short", style, 2000, 100, out);
  // An unchanged data pointer shows that the buffer was refilled in place. The first label has 38
  // characters and needs 152 vertices, so the 20 for the second fit in the capacity already there.
  EXPECT_EQ(out.data(), data);
  EXPECT_EQ(out.size(), 20u);
}

TEST_F(GfxTest, QuadsFollowTheStringAndBlanksAreEmpty) {
  TextStyle style;
  style.align = TextAlign::Left;
  std::vector<TextVertex> out;
  gfx_->layout_text("ab cd\n", style, 1000, 200, out);
  ASSERT_EQ(out.size(), 24u);
  // Indices of the letters in "ab cd\n"; 2 is the space and 5 the newline, checked separately
  // below.
  const size_t inked[] = {0, 1, 3, 4};
  for (size_t k : inked) {
    SCOPED_TRACE(k);
    Quad q = quad(out, k);
    EXPECT_TRUE(q.ink);
    const TextVertex* v = &out[k * 4];
    // Top-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(v[1].pos.y, v[0].pos.y);
    EXPECT_EQ(v[1].pos.x, v[2].pos.x);
    EXPECT_EQ(v[3].pos.x, v[0].pos.x);
    EXPECT_EQ(v[3].pos.y, v[2].pos.y);
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(v[i].uv.x, 0);
      EXPECT_LE(v[i].uv.x, 1);
      EXPECT_GE(v[i].uv.y, 0);
      EXPECT_LE(v[i].uv.y, 1);
    }
    // Texture coordinates grow right and down just as positions do; a flipped axis would draw
    // mirrored glyphs.
    EXPECT_LT(v[0].uv.x, v[2].uv.x);
    EXPECT_LT(v[0].uv.y, v[2].uv.y);
  }
  // Neighbouring letters are compared by left edge, since their ink may touch or overlap. Across
  // the space a real gap is required.
  EXPECT_LT(quad(out, 0).l, quad(out, 1).l);
  EXPECT_LT(quad(out, 1).r, quad(out, 3).l);
  EXPECT_LT(quad(out, 3).l, quad(out, 4).l);
  // A blank has all four corners on one point: it covers no area, yet keeps its slot so later
  // indices do not shift.
  for (size_t k : {size_t{2}, size_t{5}}) {
    SCOPED_TRACE(k);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(out[k * 4 + i].pos.x, out[k * 4].pos.x);
      EXPECT_EQ(out[k * 4 + i].pos.y, out[k * 4].pos.y);
    }
  }
  // The space sits between its neighbours.
  EXPECT_GE(out[8].pos.x, quad(out, 1).r - 1);
  EXPECT_LE(out[8].pos.x, quad(out, 3).l);
}

TEST_F(GfxTest, GlyphsComeFromTheOtherFaceWhenThePreferredLacksThem) {
  TextStyle latin;
  TextStyle cjk;
  cjk.cjk = true;
  std::vector<TextVertex> out;
  // Both settings of the flag must find both scripts, so the fallback is tested in each direction
  // within one string.
  for (const TextStyle& s : {latin, cjk}) {
    gfx_->layout_text("日本A", s, 1000, 200, out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_TRUE(quad(out, 0).ink);
    EXPECT_TRUE(quad(out, 1).ink);
    EXPECT_TRUE(quad(out, 2).ink);
  }
  // The flag picks the face for letters both faces have: their shapes differ.
  gfx_->layout_text("A", latin, 1000, 200, out);
  Quad a_latin = quad(out, 0);
  gfx_->layout_text("A", cjk, 1000, 200, out);
  Quad a_cjk = quad(out, 0);
  EXPECT_NE(a_latin.r - a_latin.l, a_cjk.r - a_cjk.l);
}

TEST_F(GfxTest, WrapsAtSpacesInsideTheBoxAndCentresTheBlock) {
  TextStyle style;
  style.size = 40;
  std::vector<TextVertex> out;
  const std::string text = "one two three four five";
  // Indices of the four spaces. The words therefore start at 0, 4, 8, 14 and 19.
  const size_t spaces[] = {3, 7, 13, 18};

  gfx_->layout_text(text, style, 2000, 100, out);
  // A blank's collapsed point still has a height, so the spaces show which line they are on. In a
  // 2000-wide box they must all agree.
  for (size_t s : spaces) EXPECT_EQ(out[s * 4].pos.y, out[spaces[0] * 4].pos.y);

  // Several widths, so breaks fall at different places; words never split.
  const float widths[] = {250, 300, 350, 420};
  for (float box : widths) {
    SCOPED_TRACE(box);
    gfx_->layout_text(text, style, box, 100, out);
    ASSERT_EQ(out.size(), text.size() * 4);
    float top = 1e9f, bottom = -1e9f;
    for (size_t k = 0; k < text.size(); ++k) {
      Quad q = quad(out, k);
      if (!q.ink) continue;
      // Positions are relative to the centre of the box, so its sides are at plus and minus half
      // its width. The extra 2 allows for ink that slightly overhangs a letter's advance.
      EXPECT_GE(q.l, -box / 2 - 2) << k;
      EXPECT_LE(q.r, box / 2 + 2) << k;
      // Inside a word each letter must lie right of the one before; a split word would jump back
      // to the left. Letters after a space are left out because a break is allowed there.
      if (k > 0 && text[k - 1] != ' ') {
        EXPECT_GT(q.l, quad(out, k - 1).l) << k;
      }
      top = std::min(top, q.t);
      bottom = std::max(bottom, q.b);
    }
    std::vector<float> baselines;
    for (size_t s : spaces) baselines.push_back(out[s * 4].pos.y);
    // Equal neighbours pass, since two spaces may share a line. What must not happen is a later
    // space sitting higher than an earlier one.
    EXPECT_TRUE(std::is_sorted(baselines.begin(), baselines.end()));
    EXPECT_GT(quad(out, 19).t, quad(out, 0).b) << "the last word is on a later line";
    // The sum of top and bottom is twice the block's middle, so this keeps the middle within 20
    // units, half the font size, of the origin.
    EXPECT_LT(std::abs(top + bottom), 40) << "block from " << top << " to " << bottom;
  }

  // Text without spaces wider than the box breaks where it overflows.
  gfx_->layout_text("日本語のテキストです", style, 200, 100, out);
  std::vector<float> tops;
  for (size_t k = 0; k < 10; ++k) {
    Quad q = quad(out, k);
    EXPECT_GE(q.l, -102) << k;
    EXPECT_LE(q.r, 102) << k;
    tops.push_back(q.t);
  }
  // Ten characters of size 40 in a 200-wide box need at least two lines, so the last must be
  // clearly lower than the first.
  EXPECT_GT(tops.back(), tops.front() + 30);

  // An explicit break starts a line even when the first would fit.
  gfx_->layout_text("ab\ncd", style, 2000, 100, out);
  // Index 2 is the newline, so index 3 is the "c" that opens the second line.
  EXPECT_GT(quad(out, 3).t, quad(out, 0).b);
  EXPECT_NEAR(quad(out, 3).l, quad(out, 0).l, 3);
}

// Full-width characters at size 40 fit five to a 200-wide box; a break may not leave a
// closing mark or small kana at a line's start, nor an opening mark at its end.
TEST_F(GfxTest, CjkBreaksKeepMarksWithTheirNeighbours) {
  struct Case {
    const char* text;
    size_t before, after;  // code point indices that must stay on one line, in order
  };
  // In the first row a plain break after five characters would put the full stop, index 5, at the
  // start of line two. The break must come one earlier, taking index 4 down with it. In the third
  // row the opening bracket is index 4 and would end the line. The last row meets the same problem
  // one line further on.
  const Case cases[] = {
      {"あいうえお。かきく", 4, 5},
      {"あいうえおっかき", 4, 5},
      {"あいうえ「おかきく", 4, 5},
      {"あいうえおかきくけこ。", 9, 10},
  };
  TextStyle style;
  style.size = 40;
  std::vector<TextVertex> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gfx_->layout_text(c.text, style, 200, 100, out);
    for (size_t k = 0; k < out.size() / 4; ++k) {
      Quad q = quad(out, k);
      if (!q.ink) continue;
      EXPECT_GE(q.l, -102) << k;
      EXPECT_LE(q.r, 102) << k;
    }
    // On a shared line the second of the pair lies to the right of the first. Had it wrapped
    // alone, it would be back at the left edge.
    EXPECT_GT(quad(out, c.after).l, quad(out, c.before).l);
    EXPECT_GT(quad(out, c.before).t, quad(out, 0).b) << "broke before the pair";
  }
}

TEST_F(GfxTest, AlignsEachLineInTheBox) {
  struct Case {
    TextAlign align;
    const char* text;
  };
  // Trailing spaces must not count towards a line's width, or the right-aligned and centred ink
  // would shift left.
  const Case cases[] = {{TextAlign::Left, "abc"},
                        {TextAlign::Right, "abc"},
                        {TextAlign::Right, "abc   "},
                        {TextAlign::Center, "abc"},
                        {TextAlign::Center, "abc  "}};
  std::vector<TextVertex> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + "|" + std::to_string(static_cast<int>(c.align)));
    TextStyle style;
    style.align = c.align;
    gfx_->layout_text(c.text, style, 600, 100, out);
    float l = quad(out, 0).l, r = quad(out, 2).r;
    // Measures how far the ink is from where it belongs, so zero is right for each alignment. The
    // box is 600 wide with edges at -300 and 300; the slack of 5 covers the blank margin built
    // into glyphs.
    float want = c.align == TextAlign::Left    ? l + 300
                 : c.align == TextAlign::Right ? r - 300
                                               : (l + r) / 2;
    EXPECT_NEAR(want, 0, 5);
  }
}

TEST_F(GfxTest, FallsBackWhenFontFilesAreMissing) {
  // Quiet mode does not keep messages from the fixture's lists, which the counts below depend on.
  set_log_quiet(true);
  std::vector<TextVertex> out;
  TextStyle style;

  // With one face missing and the other present, the loss is only a warning, and Latin letters are
  // drawn from the remaining face.
  gfx_set_fonts(*gfx_, path("missing.ttf"), kNoto, "");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("missing.ttf"), std::string::npos);
  EXPECT_GE(gfx_->layout_text("A", style, 500, 100, out), 0);
  EXPECT_TRUE(quad(out, 0).ink);

  // Both named files are missing, but the folder in the last argument holds usable fonts, so no
  // error is raised.
  gfx_set_fonts(*gfx_, path("a.ttf"), path("b.ttc"), fs::path(kDejaVu).parent_path().string());
  EXPECT_TRUE(errors_.empty());
  gfx_->layout_text("A", style, 500, 100, out);
  EXPECT_TRUE(quad(out, 0).ink);

  // No font anywhere: still one empty quad per character, and one error.
  gfx_set_fonts(*gfx_, path("a.ttf"), path("b.ttc"), dir_.string());
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(gfx_->layout_text("ab c", style, 500, 100, out), -1);
  ASSERT_EQ(out.size(), 16u);
  for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(quad(out, k).ink);
  // Laying out text without a font adds no further error; the one report came when the fonts were
  // set. Otherwise each label would log again.
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(GfxTest, DrawsTextAtItsOriginAndTurnsIt) {
  TextStyle style;
  style.size = 200;
  style.color = {1, 1, 1, 1};
  std::vector<TextVertex> out;
  int atlas = gfx_->layout_text("l", style, 400, 400, out);
  // The ink bounds of what was drawn.
  auto ink = [&](float rotation) {
    gfx_->begin_frame();
    gfx_->draw_text(atlas, out, {540, 960}, rotation);
    gfx_->end_frame();
    Image img = frame();
    // Starts inverted, with the minimum huge and the maximum at -1. If no pixel is lit the width
    // comes out negative, which the fully transparent case below relies on.
    Rect r{1e9f, 1e9f, 0, 0};
    float x1 = -1, y1 = -1;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (pixel(img, x, y)[0] > 128) {
          r.x = std::min(r.x, float(x)), r.y = std::min(r.y, float(y));
          x1 = std::max(x1, float(x)), y1 = std::max(y1, float(y));
        }
    // Both bounds are lit pixels, hence the 1: ink from column 5 to column 5 is one pixel wide.
    r.w = x1 - r.x + 1, r.h = y1 - r.y + 1;
    return r;
  };
  Rect up = ink(0);
  ASSERT_GT(up.w, 0);
  EXPECT_GT(up.h, up.w * 3);
  // This area is centred on the drawing origin (540, 960), so text placed from a corner or left at
  // zero would miss it.
  EXPECT_TRUE(up.intersects({490, 760, 100, 400}));
  Rect turned = ink(90);
  EXPECT_GT(turned.w, turned.h * 3);
  EXPECT_TRUE(turned.intersects({740, 910, 400, 100}) || turned.intersects({340, 910, 400, 100}));

  // Vertex alpha reaches the screen.
  for (TextVertex& v : out) v.color.a = 0;
  // The lambda holds the vertices by reference, so it draws the edited mesh without a new layout.
  Rect none = ink(0);
  EXPECT_LE(none.w, 0);
}

// ---- pictures ----

TEST_F(GfxTest, DrawsRectsAndPicturesWithTintFillAndRotation) {
  Picture p = gfx_->make_picture(2, 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(gfx_->picture_size(p).x, 2);
  // Red, green / blue, white.
  gfx_->set_pixels(
      p, Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
  struct Case {
    const char* name;
    float rotation;
    Color tint;
    float fill;
    std::array<int, 4> tl, tr, bl, br;
  };
  const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255}, black{0, 0, 0, 255};
  // Half over black.
  auto dim = [](std::array<int, 4> c) {
    // Rounds up, so 255 becomes 128 and 0 stays 0. Alpha stays 255 because the picture is blended
    // onto an opaque black frame.
    return std::array<int, 4>{(c[0] + 1) / 2, (c[1] + 1) / 2, (c[2] + 1) / 2, 255};
  };
  // Tint multiplies each channel, so under green the red and blue quarters go black and white
  // turns green. Fill keeps the left part of the unturned picture and is applied before rotation:
  // after a half turn that part lies on the right, giving blue above red.
  const Case cases[] = {
      {"plain", 0, {1, 1, 1, 1}, 1, red, green, blue, white},
      {"tinted", 0, {0, 1, 0, 1}, 1, black, green, black, green},
      {"half alpha", 0, {1, 1, 1, 0.5f}, 1, dim(red), dim(green), dim(blue), dim(white)},
      {"half filled", 0, {1, 1, 1, 1}, 0.5f, red, black, blue, black},
      {"turned", 180, {1, 1, 1, 1}, 1, white, blue, green, red},
      {"turned half filled", 180, {1, 1, 1, 1}, 0.5f, black, blue, black, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx_->begin_frame();
    gfx_->draw_picture(p, {400, 400, 200, 200}, c.rotation, c.tint, c.fill);
    gfx_->end_frame();
    Image img = frame();
    // Each source pixel covers 100 x 100 here. Sampling 20 in from the corners stays clear of the
    // middle, where scaling could mix neighbours.
    expect_pixel(img, 420, 420, c.tl, 3);
    expect_pixel(img, 580, 420, c.tr, 3);
    expect_pixel(img, 420, 580, c.bl, 3);
    expect_pixel(img, 580, 580, c.br, 3);
    expect_pixel(img, 380, 500, black);
  }

  gfx_->begin_frame();
  gfx_->draw_rect({100, 100, 200, 100}, {1, 0, 0, 1}, 0);
  gfx_->draw_rect({100, 300, 200, 100}, {1, 1, 1, 0.5f}, 0);
  gfx_->end_frame();
  Image img = frame();
  expect_pixel(img, 150, 150, red);
  // The far edges are exclusive: the rectangle ends at x = 300 and y = 200, so (299, 199) is its
  // last pixel.
  expect_pixel(img, 299, 199, red);
  expect_pixel(img, 301, 150, black);
  expect_pixel(img, 150, 350, {128, 128, 128, 255});

  // A quarter turn stands a 400 x 100 bar upright about its centre (600, 1050).
  gfx_->begin_frame();
  gfx_->draw_rect({400, 1000, 400, 100}, {1, 0, 0, 1}, 90);
  gfx_->end_frame();
  img = frame();
  // Turned, the bar covers x 550 to 650 and y 850 to 1250. The first two samples lie outside the
  // unturned bar, and the third lies inside it, so an ignored rotation fails all three.
  expect_pixel(img, 600, 1200, red);
  expect_pixel(img, 600, 900, red);
  expect_pixel(img, 750, 1050, black);
}

TEST_F(GfxTest, LoadsPictureFilesLazilyAndOnce) {
  ASSERT_TRUE(write_png(path("blue.png"), solid(8, 4, {0, 0, 255, 255})));
  Picture p = gfx_->load_picture("blue.png");
  ASSERT_TRUE(p);
  // The same file by relative, absolute or dotted path must give the same handle; otherwise it
  // would be decoded and cached more than once.
  EXPECT_EQ(gfx_->load_picture("blue.png"), p);
  EXPECT_EQ(gfx_->load_picture(path("blue.png")), p);
  EXPECT_EQ(gfx_->load_picture("./sub/../blue.png"), p);
  EXPECT_EQ(gfx_->picture_size(p).x, 8);
  EXPECT_EQ(gfx_->picture_size(p).y, 4);
  // The size is already known, yet no pixels are held: loading must not decode.
  EXPECT_EQ(gfx_cached_bytes(*gfx_), 0u);

  // Off the canvas: not even decoded.
  gfx_->begin_frame();
  // The first rectangle ends at x = -100, left of the canvas; the second starts at y = 2000, below
  // its 1920.
  gfx_->draw_picture(p, {-900, 100, 800, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->draw_picture(p, {100, 2000, 800, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->end_frame();
  EXPECT_EQ(gfx_cached_bytes(*gfx_), 0u);

  gfx_->begin_frame();
  gfx_->draw_picture(p, {100, 100, 800, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->end_frame();
  // The cache holds the file's own 8 x 4 pixels at four bytes each, 128 bytes, not the 800 x 400
  // drawn.
  EXPECT_EQ(gfx_cached_bytes(*gfx_), 8u * 4 * 4);
  expect_pixel(frame(), 500, 300, {0, 0, 255, 255});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GfxTest, MissingOrBrokenPicturesLogOneErrorEach) {
  set_log_quiet(true);
  // A file that is not there fails at load with an empty handle. One that exists but cannot be
  // decoded gets a valid handle and fails at its first draw.
  Picture missing = gfx_->load_picture("rooms/missing.png");
  EXPECT_FALSE(missing);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("rooms/missing.png"), std::string::npos);

  write_text("broken.png", "not a picture at all");
  Picture broken = gfx_->load_picture("broken.png");
  ASSERT_TRUE(broken);
  for (int i = 0; i < 3; ++i) {
    gfx_->begin_frame();
    gfx_->draw_picture(missing, {0, 0, 100, 100}, 0, {1, 1, 1, 1}, 1);
    gfx_->draw_picture(broken, {0, 0, 100, 100}, 0, {1, 1, 1, 1}, 1);
    gfx_->end_frame();
  }
  // Three frames add one error for the broken file and none for the empty handle, so a failed
  // decode must be remembered instead of logged every frame.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[1].find("broken.png"), std::string::npos);
  EXPECT_EQ(gfx_->picture_size(missing).x, 0);
}

TEST_F(GfxTest, DrawsSvgAtItsDrawnSize) {
  write_text("halves.svg",
             "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" "
             "height=\"80\" viewBox=\"0 0 12 8\"><rect width=\"6\" height=\"8\" fill=\"#f00\"/>"
             "<rect x=\"6\" width=\"6\" height=\"8\" fill=\"#00f\"/></svg>");
  write_text("box.svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" viewBox=\"0 0 50 40\">"
             "<rect width=\"50\" height=\"40\" fill=\"#0f0\"/></svg>");
  Picture halves = gfx_->load_picture("halves.svg");
  Picture box = gfx_->load_picture("box.svg");
  ASSERT_TRUE(halves && box);
  EXPECT_EQ(gfx_->picture_size(halves).x, 120);
  EXPECT_EQ(gfx_->picture_size(halves).y, 80);
  // With no width or height given, the size comes from the viewBox. The stroke-width attribute
  // standing before it must not be taken for the width.
  EXPECT_EQ(gfx_->picture_size(box).x, 50);
  EXPECT_EQ(gfx_->picture_size(box).y, 40);

  gfx_->begin_frame();
  gfx_->draw_picture(halves, {0, 0, 600, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->draw_picture(box, {0, 500, 1000, 400}, 0, {1, 1, 1, 1}, 1);
  gfx_->end_frame();
  Image img = frame();
  expect_pixel(img, 290, 200, {255, 0, 0, 255});
  expect_pixel(img, 310, 200, {0, 0, 255, 255});
  // Close to the far corner of the rectangle, which ends at (1000, 900): the 50 x 40 drawing is
  // stretched to fill it, not fitted at its own proportions.
  expect_pixel(img, 990, 890, {0, 255, 0, 255});
  // Rasterized for 600 pixels across, not 120.
  EXPECT_GE(gfx_cached_bytes(*gfx_), 600u * 400 * 4);
}

TEST_F(GfxTest, DecodedPicturesStayUnderTheCacheLimit) {
  constexpr int kPictures = 300, kSide = 32;
  // Room for 40 of the 300 pictures, 163840 bytes, so most of the run has to evict.
  constexpr size_t kLimit = 40 * kSide * kSide * 4;
  // A tenth of the canvas in both directions: there are no bars, and reading back 300 frames stays
  // cheap.
  gfx_set_screen_size(*gfx_, 108, 192);
  gfx_set_cache_limit(*gfx_, kLimit);
  auto colour = [](int i) {
    // No two of the 300 colours are equal, and neighbours differ by at least 7 in blue, beyond the
    // pixel tolerance, so drawing the picture next door by mistake is caught.
    return std::array<uint8_t, 4>{static_cast<uint8_t>(i % 256),
                                  static_cast<uint8_t>(255 - i % 200),
                                  static_cast<uint8_t>(i * 7 % 256), 255};
  };
  std::vector<Picture> pics;
  for (int i = 0; i < kPictures; ++i) {
    std::string name = "panel" + std::to_string(i) + ".png";
    ASSERT_TRUE(write_png(path(name), solid(kSide, kSide, colour(i))));
    pics.push_back(gfx_->load_picture(name));
    ASSERT_TRUE(pics.back());
  }
  EXPECT_EQ(gfx_cached_bytes(*gfx_), 0u);
  Image img;
  auto draw = [&](int i) {
    gfx_->begin_frame();
    gfx_->draw_picture(pics[i], {0, 0, kCanvasWidth, kCanvasHeight}, 0, {1, 1, 1, 1}, 1);
    gfx_->end_frame();
    ASSERT_TRUE(gfx_->read_screen(img));
    auto c = colour(i);
    expect_pixel(img, 54, 96, {c[0], c[1], c[2], 255});
  };
  for (int i = 0; i < kPictures; ++i) {
    SCOPED_TRACE(i);
    draw(i);
    // Checked after each frame, because a limit exceeded only for a while would not show at the
    // end.
    ASSERT_LE(gfx_cached_bytes(*gfx_), kLimit);
  }
  // Rules out meeting the limit by caching nothing.
  EXPECT_GT(gfx_cached_bytes(*gfx_), 0u);
  // The first ones were evicted long ago and decode again.
  draw(0);
  draw(1);
  EXPECT_LE(gfx_cached_bytes(*gfx_), kLimit);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GfxTest, ReadScreenNeedsAFrame) {
  Image img;
  EXPECT_FALSE(gfx_->read_screen(img));
}

// ---- PNG ----

TEST_F(GfxTest, PngRoundTrip) {
  // Includes a fully transparent pixel that still has blue in it. Colour under zero alpha must
  // survive, so neither direction may premultiply.
  Image img{3, 2, {255, 0, 0, 255, 0,   255, 0,  128, 0, 0, 255, 0,
                   1,   2, 3, 4,   200, 100, 50, 255, 9, 9, 9,   9}};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(encode_png(img, bytes));
  // A PNG file opens with an eight-byte signature whose second byte is the letter P.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  ASSERT_TRUE(write_png(path("round.png"), img));
  Image back;
  ASSERT_TRUE(read_png(path("round.png"), back));
  EXPECT_EQ(back.w, 3);
  EXPECT_EQ(back.h, 2);
  EXPECT_EQ(back.rgba, img.rgba);

  set_log_quiet(true);
  EXPECT_FALSE(read_png(path("none.png"), back));
  // A 2 x 2 image needs 16 bytes and this has 3; the encoder must refuse it before reading past
  // the end.
  EXPECT_FALSE(encode_png(Image{2, 2, {1, 2, 3}}, bytes));
  EXPECT_FALSE(write_png(path("no/such/folder/x.png"), img));
}

// ---- image comparison ----

TEST_F(GfxTest, ImageCompareAllowsSmallDifferencesAndWritesADiff) {
  const Image ref = solid(50, 20, {100, 100, 100, 255});  // 1000 pixels
  Image close = solid(50, 20, {103, 97, 100, 255});
  EXPECT_TRUE(compare_images(ref, ref).ok);
  ImageCompareResult r = compare_images(ref, close, {}, path("out"));
  EXPECT_TRUE(r.ok);
  // Every pixel is off by 3 and still none counts as mismatched, though the largest difference is
  // reported.
  EXPECT_EQ(r.mismatched, 0u);
  EXPECT_EQ(r.max_delta, 3);

  Image one_off = ref;
  // Changes the green byte of pixel (7, 5) by 4, just past the default tolerance. One pixel in
  // 1000 is still an accepted share.
  one_off.rgba[(5 * 50 + 7) * 4 + 1] = 104;  // 0.1% of the pixels
  EXPECT_TRUE(compare_images(ref, one_off).ok);

  Image three_off = one_off;
  // Pixels 0 and 10 of the top row join the earlier one, making three; their drop from 100 to 0
  // sets the largest difference.
  three_off.rgba[0] = 0;
  three_off.rgba[4 * 10] = 0;  // 0.3%
  r = compare_images(ref, three_off, {}, path("out"), "three");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mismatched, 3u);
  EXPECT_EQ(r.max_delta, 100);
  Image diff, actual;
  ASSERT_TRUE(read_png(r.diff_png, diff));
  ASSERT_TRUE(read_png(r.actual_png, actual));
  EXPECT_EQ(actual.rgba, three_off.rgba);
  expect_pixel(diff, 7, 5, {255, 0, 0, 255}, 0);
  expect_pixel(diff, 0, 0, {255, 0, 0, 255}, 0);
  // Matching pixels are drawn dark and grey, so the red ones stand out.
  expect_pixel(diff, 1, 0, {33, 33, 33, 255}, 0);
  // One percent of 1000 pixels allows ten mismatches, so the same three now pass.
  EXPECT_TRUE(compare_images(ref, three_off, {.tolerance = 3, .max_fraction = 0.01}).ok);

  // Also 1000 pixels, with an identical byte buffer, so only comparing width and height can tell
  // the images apart. The actual image is still written, but there is no diff to draw.
  r = compare_images(ref, solid(20, 50, {100, 100, 100, 255}), {}, path("out"), "size");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.same_size);
  EXPECT_TRUE(fs::exists(r.actual_png));
  EXPECT_TRUE(r.diff_png.empty());
}

}  // namespace
}  // namespace vesk
