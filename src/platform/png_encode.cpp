#include "platform/png_encode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace vesk {
namespace {

struct Sink {
  std::vector<uint8_t>* out;
};

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  try {
    sink->out->insert(sink->out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void flush_nothing(png_structp) {}

// Everything between setjmp and a libpng error lives in this frame and is trivially
// destructible, so the long jump back skips no destructor.
bool encode_rows(png_structp png, png_infop info, const Image& img, const PngOptions& o,
                 Sink* sink) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, write_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.w), static_cast<png_uint_32>(img.h), 8,
               o.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, std::clamp(o.level, 0, 9));
  if (o.filter != PngFilter::Adaptive)
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   o.filter == PngFilter::Sub ? PNG_FILTER_SUB : PNG_FILTER_NONE);
  png_write_info(png, info);
  // The rows stay RGBA in memory; for RGB libpng drops the fourth byte as it writes.
  if (!o.alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(img.w) * 4;
  for (int y = 0; y < img.h; ++y)
    png_write_row(png, const_cast<png_bytep>(img.rgba.data() + stride * static_cast<size_t>(y)));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) {
  out.clear();
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() != static_cast<size_t>(img.w) * img.h * 4)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A guess at the size, so the output grows a few times rather than many.
  out.reserve(img.rgba.size() / 4);
  Sink sink{&out};
  bool ok = encode_rows(png, info, img, options, &sink);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return ok;
}

}  // namespace vesk
