// Where a line of Japanese or Chinese text may break: between two phrases, never inside one.
// The phrases come from content/text/phrases.tsv (every such text of the game, split by
// tools/phrases/split.mjs). A text found there breaks exactly between its phrases; any other
// (a page of a paged text, a text made at run time) is split into the longest known phrases,
// and where none is known, between any two characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vesk {

// Characters of scripts written without blanks between words: ideographs, kana, CJK marks,
// full-width forms.
bool is_unspaced_script(char32_t cp);
// Kinsoku: a line never starts with a closing mark, a small kana or the long-vowel mark, and
// never ends with an opening mark.
bool no_line_start(char32_t cp);
bool no_line_end(char32_t cp);

class PhraseTable {
 public:
  // An empty table when the file is missing: every unspaced text breaks anywhere.
  static PhraseTable load(const std::string& path);
  // From the file's text, for tests.
  static PhraseTable parse(std::string_view tsv);

  // For each character of `text`, whether a line may break before it by the phrase rule
  // (kinsoku included); blanks and line breaks are the caller's. `out` gets text.size() flags.
  void breaks(std::span<const char32_t> text, std::vector<uint8_t>& out) const;
  bool empty() const { return phrases_.empty(); }
  // Whether the table holds this line of text as it was split.
  bool knows(std::u32string_view line) const { return texts_.contains(std::u32string(line)); }

 private:
  void mark_line(std::span<const char32_t> line, uint8_t* out) const;
  std::unordered_map<std::u32string, std::vector<uint16_t>> texts_;  // phrase starts, past 0
  std::unordered_set<std::u32string> phrases_;
  size_t longest_ = 0;
};

}  // namespace vesk
