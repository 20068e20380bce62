/*
 * Turns an RGBA image into a complete PNG file in memory without a compression library. encode_png
 * builds the filtered rows, wraps them in a zlib stream, then has chunk frame the header, the data
 * and the end marker in that order. Of the options only alpha has an effect here; level and filter
 * are not read.
 */
#include "engine/services/gfx.h"

#include <array>

namespace vesk {
namespace {

// Entry n is the CRC remainder of the single byte n, low bit first. Built on the first call and
// shared afterwards.
const std::array<uint32_t, 256>& crc_table() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// High byte first, as PNG and the Adler-32 trailer need: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends a chunk: length, type, data, and the CRC of type and data.
void chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  // Marks where the type starts, so the CRC leaves out the length.
  const size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < out.size(); ++i) crc = crc_table()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  put32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

bool Gfx::encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) {
  out.clear();
  // Widening before multiplying keeps a large w * h from overflowing int.
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() != static_cast<size_t>(img.w) * img.h * 4)
    return false;
  const size_t channels = options.alpha ? 4 : 3;
  const size_t row = 1 + static_cast<size_t>(img.w) * channels;
  // The rows, each behind its filter byte (0: none).
  std::vector<uint8_t> raw;
  raw.reserve(row * static_cast<size_t>(img.h));
  for (int y = 0; y < img.h; ++y) {
    raw.push_back(0);
    const uint8_t* px = img.rgba.data() + static_cast<size_t>(y) * img.w * 4;
    // The source always steps four bytes; with three channels the fourth is skipped.
    for (int x = 0; x < img.w; ++x, px += 4) raw.insert(raw.end(), px, px + channels);
  }
  // A zlib stream of stored blocks (at most 65535 bytes each) and the Adler-32 of the rows.
  std::vector<uint8_t> z = {0x78, 0x01};
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  // 70000 bytes give a block of 65535, then a last one of 4465.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Block lengths go low byte first, unlike put32, followed by their complement.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  // Covers the filter bytes too, but not the block headers.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);

  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(img.w));
  put32(header, static_cast<uint32_t>(img.h));
  header.push_back(8);                      // bits a channel
  header.push_back(options.alpha ? 6 : 2);  // colour type: RGBA or RGB
  header.insert(header.end(), {0, 0, 0});   // deflate, adaptive filtering, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return true;
}

}  // namespace vesk
