// Reads back where a laid-out text broke its lines: a character whose quad starts left of the
// one before it begins a new line (in every alignment a line's last character starts right of
// where the next line starts; on one line each starts right of the one before).
#pragma once
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/services/gfx.h"
#include "engine/utf8.h"

namespace vesk::test {

// The code points of UTF-8 `text`, one per quad of its layout.
inline std::u32string code_points(std::string_view s) { return utf8_decode(s); }

// The index of the first character of every line after the first.
inline std::vector<size_t> line_starts(std::span<const TextVertex> quads) {
  std::vector<size_t> starts;
  float prev = -1e9f;
  for (size_t q = 0; q + 4 <= quads.size(); q += 4) {
    const float x = std::min(quads[q].pos.x, quads[q + 3].pos.x);
    if (x < prev - 2) starts.push_back(q / 4);
    prev = x;
  }
  return starts;
}

inline std::string utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The lines of `text` as laid out, without the blanks and line breaks that end them.
inline std::vector<std::string> laid_out_lines(std::string_view text,
                                               std::span<const TextVertex> quads) {
  const std::u32string cps = code_points(text);
  std::vector<size_t> cuts = line_starts(quads);
  cuts.push_back(cps.size());
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end : cuts) {
    size_t e = std::min(end, cps.size());
    while (e > begin && (cps[e - 1] == ' ' || cps[e - 1] == '\n' || cps[e - 1] == 0x3000)) --e;
    lines.push_back(utf8(std::u32string_view(cps).substr(begin, e - begin)));
    begin = end;
  }
  return lines;
}

}  // namespace vesk::test
