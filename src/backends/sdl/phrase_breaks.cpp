/*
 * Answers break queries in two ways: a line found whole in the table gets its stored phrase
 * starts, and any other is cut greedily by the phrases gathered from all the table's texts.
 * Parsing fills both sets in one pass, along with the longest phrase length that bounds the greedy
 * search. A query then trims each line, marks it, and last clears marks that kinsoku or the script
 * test forbids, so those rules also override the table's own splits.
 */
#include "backends/sdl/phrase_breaks.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/utf8.h"

namespace vesk {

bool is_unspaced_script(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x2010 && cp <= 0x2026);
}

bool no_line_start(char32_t cp) {
  constexpr std::u32string_view k =
      U"、。，．・：；？！）」』】〕〉》〙〗ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥,.:;!?)"
      U"]}%";
  return k.find(cp) != std::u32string_view::npos;
}

bool no_line_end(char32_t cp) {
  constexpr std::u32string_view k = U"（「『【〔〈《〘〖([{";
  return k.find(cp) != std::u32string_view::npos;
}

namespace {

bool is_blank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

}  // namespace

PhraseTable PhraseTable::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return parse(all.str());
}

// Only what follows a line's first tab is used, with bars between phrases: "x<tab>ab|cd|e" stores
// the text "abcde" with starts 2 and 4, and the phrases "ab", "cd" and "e".
PhraseTable PhraseTable::parse(std::string_view tsv) {
  PhraseTable t;
  while (!tsv.empty()) {
    const size_t eol = std::min(tsv.find('\n'), tsv.size());
    std::string_view line = tsv.substr(0, eol);
    // The last line may lack a newline; then eol + 1 would be past the end, which remove_prefix
    // must not be given.
    tsv.remove_prefix(std::min(eol + 1, tsv.size()));
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::u32string split = utf8_decode(line.substr(tab + 1));
    std::u32string text, phrase;
    std::vector<uint16_t> starts;
    auto end_phrase = [&] {
      if (phrase.empty()) return;
      t.longest_ = std::max(t.longest_, phrase.size());
      t.phrases_.insert(phrase);
      phrase.clear();
    };
    for (char32_t cp : split) {
      if (cp == U'|') {
        end_phrase();
        // Offsets count code points, not bytes. A leading bar adds none; a trailing one adds the
        // text's length, which mark_line skips.
        if (!text.empty()) starts.push_back(static_cast<uint16_t>(text.size()));
        continue;
      }
      text.push_back(cp);
      phrase.push_back(cp);
    }
    end_phrase();
    // Starts are 16-bit, so longer texts are not stored, though their phrases stay known. For a
    // duplicate text the first split is kept.
    if (!text.empty() && text.size() < 0xFFFF) t.texts_.emplace(std::move(text), std::move(starts));
  }
  return t;
}

void PhraseTable::breaks(std::span<const char32_t> text, std::vector<uint8_t>& out) const {
  out.assign(text.size(), 0);
  // Each line on its own, without the blanks around it, as the table holds them.
  size_t begin = 0;
  // Runs one past the end so that a last line without a newline is marked too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    size_t a = begin, b = i;
    while (a < b && is_blank(text[a])) ++a;
    while (b > a && is_blank(text[b - 1])) --b;
    if (b > a) mark_line(text.subspan(a, b - a), out.data() + a);
    begin = i + 1;
  }
  // Kinsoku, and only where one side is of an unspaced script: words of other scripts break
  // at blanks alone.
  for (size_t i = 1; i < text.size(); ++i)
    if (out[i] && (no_line_start(text[i]) || no_line_end(text[i - 1]) ||
                   !(is_unspaced_script(text[i]) || is_unspaced_script(text[i - 1]))))
      out[i] = 0;
}

void PhraseTable::mark_line(std::span<const char32_t> line, uint8_t* out) const {
  if (auto it = texts_.find(std::u32string(line.begin(), line.end())); it != texts_.end()) {
    for (uint16_t s : it->second)
      if (s < line.size()) out[s] = 1;
    return;
  }
  // The longest known phrase at each place; a character on its own where none starts there.
  std::u32string probe;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    // With "ab" and "abc" known, "abcd" tries "abc" first and gets its mark at 3.
    for (size_t n = std::min(longest_, line.size() - i); n > 1; --n) {
      probe.assign(line.begin() + static_cast<ptrdiff_t>(i),
                   line.begin() + static_cast<ptrdiff_t>(i + n));
      if (phrases_.contains(probe)) {
        len = n;
        break;
      }
    }
    i += len;
    if (i < line.size()) out[i] = 1;
  }
}

}  // namespace vesk
