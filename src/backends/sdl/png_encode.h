// PNG encoding with a choice of form and speed, for pictures written while the player waits
// (the shared screenshot). encode_png (gfx.h) stays the plain RGBA form.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

// The row filter: libpng's adaptive choice tries every filter on every row, which costs time.
// Unfiltered and sub-filtered pictures are deflated in bands on several threads.
enum class PngFilter { Adaptive, None, Sub };

struct PngOptions {
  bool alpha = true;  // false: 8-bit RGB, the picture's alpha bytes dropped
  int level = 6;      // deflate level, 0 (none) to 9 (smallest)
  PngFilter filter = PngFilter::Adaptive;
};

// The screenshot form: RGB at deflate level 1, rows unfiltered. On the game's screens (flat
// colours and vertical gradients) unfiltered rows come out both smaller and about a third
// faster than with the sub filter (bench/bench_share.cpp).
inline constexpr PngOptions kPngFastRgb{false, 1, PngFilter::None};

// Encodes an RGBA picture; false (and `out` empty) if it is not w x h x 4 bytes or fails.
bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out);

}  // namespace vesk
