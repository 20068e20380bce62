// PNG encoding with a choice of form and speed, for pictures written while the player waits
// (the shared screenshot): 24-bit RGB without alpha, a fast deflate level, the sub filter.
// encode_png (gfx.h) stays the plain RGBA form.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

namespace vesk {

struct PngOptions {
  bool alpha = true;        // false: 8-bit RGB, the picture's alpha bytes dropped
  int level = 6;            // deflate level, 0 (none) to 9 (smallest)
  bool sub_filter = false;  // every row with the sub filter instead of an adaptive choice
};

// The fast form of a screenshot: RGB, level 1, the sub filter.
inline constexpr PngOptions kPngFastRgb{false, 1, true};

// Encodes an RGBA picture; false (and `out` empty) if it is not w x h x 4 bytes or fails.
bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out);

}  // namespace vesk
