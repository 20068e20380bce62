// UTF-8, as far as the game's texts need it: their code points, for sorting characters into
// kinds and breaking lines. Not a validator: a malformed sequence gives some code point and
// moves on (the renderer draws what it cannot read as its replacement glyph).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

// The code point starting at s[i], and the bytes it takes in `len`.
inline char32_t utf8_at(std::string_view s, size_t i, size_t& len) {
  auto b = static_cast<unsigned char>(s[i]);
  len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len && i + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Every code point of `s`, in order.
inline std::u32string utf8_decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0, len = 0; i < s.size(); i += len) out.push_back(utf8_at(s, i, len));
  return out;
}

}  // namespace vesk
