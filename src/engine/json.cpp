/*
 * Appends a quoted, escaped string to whatever `out` already holds, in one pass over the bytes.
 * Multi-byte sequences are decoded only to check them, then copied unchanged.
 */
#include "engine/json.h"

#include <cstdint>
#include <cstdio>

namespace vesk {

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch < 0x80) {
      switch (ch) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          if (ch < 0x20 || ch == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
          } else {
            out += static_cast<char>(ch);
          }
      }
      ++i;
      continue;
    }
    // Multi-byte UTF-8 passes through when well formed; a bad byte becomes U+FFFD.
    size_t len = ch >= 0xF0 && ch <= 0xF4 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 && ch <= 0xDF ? 2 : 0;
    // The chain above gives 0xF5 and up a length of 3, through its `ch >= 0xE0` test; this takes
    // it back.
    if (ch > 0xF4) len = 0;
    bool ok = len > 0 && i + len <= s.size();
    // The mask keeps the lead byte's payload bits: for E2 82 AC, 0x7F >> 3 is 0x0F, leaving 2, and
    // the loop builds 0x20AC.
    uint32_t cp = ok ? ch & (0x7F >> len) : 0;
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past 0x10FFFF.
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\\ufffd";
      // Only one byte is skipped, so a cut-off E2 82 at the end gives two replacements.
      ++i;
    }
  }
  out += '"';
}

}  // namespace vesk
