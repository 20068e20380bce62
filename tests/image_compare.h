// Compares a drawn frame with a reference picture, allowing for the rounding differences
// between renderers; on failure it leaves the actual frame and a difference picture behind.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/sdl/png.h"
#include "engine/services/gfx.h"

namespace vesk {

struct ImageCompareOptions {
  int tolerance = 3;            // per channel, out of 255
  double max_fraction = 0.002;  // of the pixels that may differ by more
};

struct ImageCompareResult {
  bool ok = false;
  bool same_size = false;
  size_t mismatched = 0;  // pixels with a channel off by more than the tolerance
  size_t pixels = 0;
  int max_delta = 0;
  std::string actual_png, diff_png;  // written on failure when a folder was given

  std::string describe() const {
    if (!same_size) return "sizes differ; actual frame in " + actual_png;
    return std::to_string(mismatched) + " of " + std::to_string(pixels) +
           " pixels differ (largest channel difference " + std::to_string(max_delta) + ")" +
           (diff_png.empty() ? std::string() : "; see " + actual_png + " and " + diff_png);
  }
};

// Failing pixels are red in the difference picture; the rest show the reference, dimmed.
inline ImageCompareResult compare_images(const Image& expected, const Image& actual,
                                         const ImageCompareOptions& opt = {},
                                         const std::string& out_folder = {},
                                         const std::string& name = "image") {
  ImageCompareResult r;
  r.same_size = expected.w == actual.w && expected.h == actual.h &&
                expected.rgba.size() == actual.rgba.size();
  Image diff;
  if (r.same_size) {
    r.pixels = static_cast<size_t>(expected.w) * expected.h;
    diff.w = expected.w;
    diff.h = expected.h;
    diff.rgba.resize(expected.rgba.size());
    for (size_t i = 0; i < r.pixels; ++i) {
      int worst = 0;
      for (size_t c = 0; c < 4; ++c)
        worst =
            std::max(worst, std::abs(int{expected.rgba[i * 4 + c]} - int{actual.rgba[i * 4 + c]}));
      r.max_delta = std::max(r.max_delta, worst);
      uint8_t* d = &diff.rgba[i * 4];
      if (worst > opt.tolerance) {
        ++r.mismatched;
        d[0] = 255, d[1] = 0, d[2] = 0;
      } else {
        for (size_t c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(expected.rgba[i * 4 + c] / 3);
      }
      d[3] = 255;
    }
    r.ok = static_cast<double>(r.mismatched) <= opt.max_fraction * static_cast<double>(r.pixels);
  }
  if (!r.ok && !out_folder.empty()) {
    std::filesystem::create_directories(out_folder);
    r.actual_png = (std::filesystem::path(out_folder) / (name + ".actual.png")).string();
    write_png(r.actual_png, actual);
    if (r.same_size) {
      r.diff_png = (std::filesystem::path(out_folder) / (name + ".diff.png")).string();
      write_png(r.diff_png, diff);
    }
  }
  return r;
}

}  // namespace vesk
