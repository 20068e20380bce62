// At build time, under node: the pixels the page draws an SVG picture's first frame from
// (first_frame_web.h), rasterized at the SVG's natural size by the game's own rasterizer, so
// the stand-in is the picture the page would rasterize at that size. Written as bare RGBA
// rows, natural width x height: the page takes them as they are, with no decoder on the first
// frame's path (a PNG of the splash emblem took longer to decode there than the raw bytes take
// to read; the data package is gzipped on the way anyway).
// With a WIDTH it rasterizes at that width instead (the page's icons).
//   stand_in SVG RGBA [WIDTH]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/sdl/svg_raster.h"
#include "engine/services/gfx.h"

int main(int argc, char** argv) {
  using namespace vesk;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: stand_in SVG RGBA [WIDTH]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  if (!in.good() && !in.eof()) svg.clear();
  if (svg.empty() || !svg_size(svg, w, h) || w <= 0 || h <= 0) {
    std::fprintf(stderr, "stand_in: %s is no SVG with a size\n", argv[1]);
    return 1;
  }
  const int width = argc == 4 ? std::atoi(argv[3]) : w;
  if (width <= 0 || width > 4096) {
    std::fprintf(stderr, "stand_in: no width %s\n", argv[3]);
    return 2;
  }
  const int height = static_cast<int>(static_cast<long long>(h) * width / w);
  SvgRasterizer rasterizer(0);
  Raster r = rasterizer.finish(rasterizer.start(svg, w, h, width));
  if (r.w <= 0) {
    std::fprintf(stderr, "stand_in: cannot rasterize %s\n", argv[1]);
    return 1;
  }
  Image img;
  img.w = r.logical_w > 0 ? r.logical_w : r.w;
  img.h = r.logical_h > 0 ? r.logical_h : r.h;
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      uint32_t v = r.argb[static_cast<size_t>(y) * r.w + x];
      uint8_t* o = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
      o[0] = static_cast<uint8_t>(v >> 16);
      o[1] = static_cast<uint8_t>(v >> 8);
      o[2] = static_cast<uint8_t>(v);
      o[3] = static_cast<uint8_t>(v >> 24);
    }
  }
  if (img.w != width || img.h != height) {
    std::fprintf(stderr, "stand_in: %s rasterized at %dx%d, not %dx%d\n", argv[1], img.w, img.h,
                 width, height);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  bool ok = out && std::fwrite(img.rgba.data(), 1, img.rgba.size(), out) == img.rgba.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "stand_in: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
