/*
 * Moves RGBA pictures between memory and PNG files through libpng's simplified API. Writing
 * encodes the whole picture into a byte vector before the file is opened, while reading decodes
 * straight from the file into the caller's image. Both take rows as tightly packed, four bytes a
 * pixel, with no padding between them.
 */
#include <png.h>

#include <cstdio>
#include <new>

#include "backends/sdl/picture_limits.h"
#include "backends/sdl/png.h"
#include "engine/log.h"

namespace vesk {
namespace {

// libpng is given no buffer length, so this check keeps it from reading past the pixels: 2x3 needs
// exactly 24 bytes.
bool well_formed(const Image& img) {
  return img.w > 0 && img.h > 0 && img.rgba.size() == static_cast<size_t>(img.w) * img.h * 4;
}

png_image rgba_image(int w, int h) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  im.width = static_cast<png_uint_32>(w);
  im.height = static_cast<png_uint_32>(h);
  im.format = PNG_FORMAT_RGBA;
  return im;
}

}  // namespace

bool encode_png(const Image& img, std::vector<uint8_t>& out) {
  if (!well_formed(img)) return false;
  png_image im = rgba_image(img.w, img.h);
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only reports the size needed, which the second
  // call then fills.
  if (!png_image_write_to_memory(&im, nullptr, &size, 0, img.rgba.data(), 0, nullptr)) {
    png_image_free(&im);
    return false;
  }
  out.resize(size);
  bool ok = png_image_write_to_memory(&im, out.data(), &size, 0, img.rgba.data(), 0, nullptr);
  png_image_free(&im);
  out.resize(ok ? size : 0);
  return ok;
}

bool write_png(const std::string& path, const Image& img) {
  std::vector<uint8_t> bytes;
  if (!encode_png(img, bytes)) {
    log_error("cannot encode " + path + ": the image is not " + std::to_string(img.w) + "x" +
              std::to_string(img.h) + " RGBA");
    return false;
  }
  // Opening truncates, so a picture that failed to encode leaves an existing file as it was.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log_error("cannot write " + path);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that it runs even after a short write; its flush can fail too.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) log_error("cannot write " + path);
  return ok;
}

bool read_png(const std::string& path, Image& out) {
  png_image im{};
  im.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&im, path.c_str())) {
    log_error("cannot read " + path + ": " + im.message);
    png_image_free(&im);
    return false;
  }
  // The header's size is the file's claim: checked before a buffer is sized from it (a
  // 466-byte file may claim 65000x49192, and PNG_IMAGE_SIZE wraps at 2^32).
  if (const std::string why = picture_size_problem(im.width, im.height); !why.empty()) {
    log_error("cannot read " + path + ": " + why);
    png_image_free(&im);
    return false;
  }
  // Replaces the file's own format, so libpng converts grey, palette or RGB pixels to RGBA.
  im.format = PNG_FORMAT_RGBA;
  out.w = static_cast<int>(im.width);
  out.h = static_cast<int>(im.height);
  try {
    out.rgba.resize(size_t{im.width} * im.height * 4);
  } catch (const std::bad_alloc&) {
    log_error("cannot read " + path + ": no memory for " + std::to_string(im.width) + "x" +
              std::to_string(im.height) + " pixels");
    png_image_free(&im);
    out = Image{};
    return false;
  }
  if (!png_image_finish_read(&im, nullptr, out.rgba.data(), 0, nullptr)) {
    log_error("cannot decode " + path + ": " + im.message);
    png_image_free(&im);
    // Drops the size and any half-decoded rows.
    out = Image{};
    return false;
  }
  return true;
}

}  // namespace vesk
