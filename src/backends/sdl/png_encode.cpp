#include "backends/sdl/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <new>
#include <thread>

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
  png_write_info(png, info);
  // The rows stay RGBA in memory; for RGB libpng drops the fourth byte as it writes.
  if (!o.alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(img.w) * 4;
  for (int y = 0; y < img.h; ++y)
    png_write_row(png, const_cast<png_bytep>(img.rgba.data() + stride * static_cast<size_t>(y)));
  png_write_end(png, nullptr);
  return true;
}

// ---- banded encoding ----
// Unfiltered and sub-filtered rows depend on no other row, so the picture is deflated in
// bands of rows side by side on several threads. Each band but the last ends on a sync flush
// (a byte boundary, no final block), so the bands join into one zlib stream; the checksum is
// combined from theirs. The bands are the same whatever the number of threads, so the bytes
// are too. A band starts with an empty dictionary: the file grows by well under 1%.
constexpr int kBandRows = 256;
constexpr int kMaxThreads = 8;

struct Band {
  std::vector<uint8_t> raw;  // filter byte + pixel bytes, row after row
  std::vector<uint8_t> out;
  uLong adler = 1;
  bool ok = false;
};

void filter_band(const Image& img, const PngOptions& o, int y0, int y1, Band& b) {
  const int bpp = o.alpha ? 4 : 3;
  const size_t row_bytes = static_cast<size_t>(img.w) * bpp;
  b.raw.resize((row_bytes + 1) * static_cast<size_t>(y1 - y0));
  uint8_t* dst = b.raw.data();
  const bool sub = o.filter == PngFilter::Sub;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = img.rgba.data() + static_cast<size_t>(y) * img.w * 4;
    *dst++ = sub ? 1 : 0;
    uint8_t* row = dst;
    if (o.alpha) {
      std::copy(src, src + row_bytes, row);
    } else {
      for (int x = 0; x < img.w; ++x) {
        row[x * 3] = src[x * 4];
        row[x * 3 + 1] = src[x * 4 + 1];
        row[x * 3 + 2] = src[x * 4 + 2];
      }
    }
    if (sub)  // backwards, so each byte still sees its unfiltered left neighbour
      for (size_t i = row_bytes; i-- > static_cast<size_t>(bpp);)
        row[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
    dst += row_bytes;
  }
}

void deflate_band(const Image& img, const PngOptions& o, int y0, int y1, bool last, Band& b) {
  if ((static_cast<size_t>(img.w) * 4 + 1) * kBandRows > 0xffffffffu) return;  // too wide
  filter_band(img, o, y0, y1, b);
  b.adler = adler32(1, b.raw.data(), static_cast<uInt>(b.raw.size()));
  z_stream zs{};
  // Raw deflate: the zlib header and checksum are written once around all the bands.
  if (deflateInit2(&zs, std::clamp(o.level, 0, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return;
  b.out.resize(deflateBound(&zs, static_cast<uLong>(b.raw.size())) + 16);
  zs.next_in = b.raw.data();
  zs.avail_in = static_cast<uInt>(b.raw.size());
  zs.next_out = b.out.data();
  zs.avail_out = static_cast<uInt>(b.out.size());
  int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
  b.ok = zs.avail_in == 0 && (last ? rc == Z_STREAM_END : rc == Z_OK);
  b.out.resize(b.out.size() - zs.avail_out);
  deflateEnd(&zs);
  std::vector<uint8_t>().swap(b.raw);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Appends a chunk whose data the caller has already put after the length and type.
void end_chunk(std::vector<uint8_t>& out, size_t start) {
  size_t data = out.size() - start - 8;
  for (int i = 0; i < 4; ++i) out[start + i] = static_cast<uint8_t>(data >> (24 - 8 * i));
  uLong crc = crc32(0, out.data() + start + 4, static_cast<uInt>(data + 4));
  put_u32(out, static_cast<uint32_t>(crc));
}

size_t begin_chunk(std::vector<uint8_t>& out, const char* type) {
  size_t start = out.size();
  put_u32(out, 0);
  out.insert(out.end(), type, type + 4);
  return start;
}

bool encode_banded(const Image& img, const PngOptions& o, std::vector<uint8_t>& out) {
  const int bands = (img.h + kBandRows - 1) / kBandRows;
  std::vector<Band> band(static_cast<size_t>(bands));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < bands; i = next++) {
      int y0 = i * kBandRows;
      deflate_band(img, o, y0, std::min(img.h, y0 + kBandRows), i == bands - 1,
                   band[static_cast<size_t>(i)]);
    }
  };
  {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    int helpers = std::clamp(std::min(cores, kMaxThreads), 1, bands) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
  }  // joins
  size_t total = 0;
  uLong adler = 1;
  for (const Band& b : band) {
    if (!b.ok) return false;
    total += b.out.size();
  }
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.reserve(total + 64);
  out.assign(kSignature, kSignature + 8);
  size_t ihdr = begin_chunk(out, "IHDR");
  put_u32(out, static_cast<uint32_t>(img.w));
  put_u32(out, static_cast<uint32_t>(img.h));
  out.push_back(8);                  // bits per channel
  out.push_back(o.alpha ? 6 : 2);    // RGBA or RGB
  out.insert(out.end(), {0, 0, 0});  // deflate, per-row filters, not interlaced
  end_chunk(out, ihdr);
  size_t idat = begin_chunk(out, "IDAT");
  out.push_back(0x78);  // a 32 kB window, no preset dictionary
  out.push_back(0x01);
  for (size_t i = 0; i < band.size(); ++i) {
    out.insert(out.end(), band[i].out.begin(), band[i].out.end());
    size_t rows = static_cast<size_t>(std::min(kBandRows, img.h - static_cast<int>(i) * kBandRows));
    adler = adler32_combine(
        adler, band[i].adler,
        static_cast<z_off_t>(rows * (static_cast<size_t>(img.w) * (o.alpha ? 4 : 3) + 1)));
  }
  put_u32(out, static_cast<uint32_t>(adler));
  if (out.size() - idat - 8 > 0x7fffffffu) return false;  // one chunk holds at most 2^31 - 1
  end_chunk(out, idat);
  end_chunk(out, begin_chunk(out, "IEND"));
  return true;
}

}  // namespace

bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) {
  out.clear();
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() != static_cast<size_t>(img.w) * img.h * 4)
    return false;
  if (options.filter != PngFilter::Adaptive) {
    bool ok = encode_banded(img, options, out);
    if (!ok) out.clear();
    return ok;
  }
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
