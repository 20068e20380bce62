// The PNG reader behind stored pictures and screenshot tests: a decoded picture must be
// well formed, and writing it again must succeed.
#include <cstdint>
#include <vector>

#include "backends/sdl/png.h"
#include "engine/services/gfx.h"
#include "fuzz_common.h"

using namespace vesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::put_file("input.png", data, size);
  Image image;
  if (!read_png(path, image)) return 0;
  if (image.w <= 0 || image.h <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4)
    __builtin_trap();
  std::vector<uint8_t> again;
  if (!encode_png(image, again)) __builtin_trap();
  return 0;
}
