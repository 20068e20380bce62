// PNG pictures through libpng: decoding what the content holds, and encoding with a choice of
// form and speed (the shared screenshot is deflated in bands on several threads).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

// Encodes an RGBA picture; false (and `out` empty) if it is not w x h x 4 bytes or fails.
bool encode_png(const Image& img, std::vector<uint8_t>& out);
bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out);
bool write_png(const std::string& path, const Image& img);
bool read_png(const std::string& path, Image& out);

}  // namespace vesk
