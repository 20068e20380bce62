// The largest picture the game draws, shared by every platform that decodes pictures here (the
// desktop and the web): a file claiming more is refused from its header, before any buffer is
// sized from it.
#pragma once
#include <cstdint>
#include <string>

namespace vesk {

// No picture is drawn or rasterized larger than this on a side (a 4K screen's long side).
constexpr int kMaxPictureSide = 4096;

// Why a picture of w x h pixels cannot be used, in the words the error screen shows; empty when
// it can.
inline std::string picture_size_problem(uint64_t w, uint64_t h) {
  if (w <= static_cast<uint64_t>(kMaxPictureSide) && h <= static_cast<uint64_t>(kMaxPictureSide))
    return {};
  return "it is " + std::to_string(w) + "x" + std::to_string(h) +
         " pixels, larger than any picture the game draws (at most " +
         std::to_string(kMaxPictureSide) + " on a side)";
}

}  // namespace vesk
