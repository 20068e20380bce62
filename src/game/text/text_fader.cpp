/*
 * Runs a typewriter-style fade as a small state machine over a letter index and the time spent on
 * that letter. Each update skips spaces if asked, limits the mesh to the letters reached so far,
 * and gives the newest one an alpha from its elapsed time. The limiter and fader components do the
 * mesh work, so enabling and disabling this component switches them along with it.
 */
#include "game/text/text_fader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(TextFader, VESK_FIELD(IgnoreWhiteSpaces), VESK_FIELD(StartWhenEnabled),
          VESK_FIELD(CharFadeDuration), VESK_FIELD(currentLetterIndex),
          VESK_FIELD(currentCharFadeTime), VESK_OP(PerformAnimation))

namespace {

// In UTF-8 each byte after a character's first has the form 10xxxxxx, so a three-byte character is
// counted once, at its lead byte.
bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters are code points, as the label lays them out: one quad each.
int character_count(std::string_view s) {
  int n = 0;
  for (char c : s) n += continuation_byte(c) ? 0 : 1;
  return n;
}

// Byte offset of character `index`; the string's size when there is no such character.
size_t character_offset(std::string_view s, int index) {
  if (index < 0) return s.size();
  int seen = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (continuation_byte(s[i])) continue;
    if (++seen == index) return i;
  }
  return s.size();
}

}  // namespace

void TextFader::on_enable() {
  // The references are kept, so a later enable reuses the same two helpers instead of adding more
  // modifiers to the label.
  if (!CharLimiter) CharLimiter = Ref<vesk::CharLimiter>(&object().add<vesk::CharLimiter>());
  if (!CharFader) CharFader = Ref<vesk::CharFader>(&object().add<vesk::CharFader>());
  CharLimiter->set_enabled(true);
  CharFader->set_enabled(true);
  text = Ref<UiLabel>(object().get<UiLabel>());
  if (!text) log_error("TextFader on " + object().name() + ": no label");
  if (StartWhenEnabled) PerformAnimation();
}

void TextFader::on_disable() {
  // Each helper's on_disable marks the label's vertices dirty, which is what brings the unmodified
  // text back.
  if (vesk::CharLimiter* l = CharLimiter.get()) l->set_enabled(false);
  if (vesk::CharFader* f = CharFader.get()) f->set_enabled(false);
}

void TextFader::PerformAnimation() {
  currentLetterIndex = 0;
  currentCharFadeTime = 0;
}

void TextFader::on_update() {
  UiLabel* label = text.get();
  vesk::CharLimiter* limiter = CharLimiter.get();
  vesk::CharFader* fader = CharFader.get();
  if (!label || !limiter || !fader) return;
  const std::string_view s = label->text;
  const int length = character_count(s);

  if (IgnoreWhiteSpaces) {
    // Only code 32 is skipped; tabs and line breaks fade like letters. A space is one byte.
    size_t at = character_offset(s, currentLetterIndex);
    while (true) {
      if (currentLetterIndex >= length) return;
      if (at >= s.size() || s[at] != ' ') break;
      ++currentLetterIndex;
      ++at;
    }
  }

  // The limit is a count and the index starts at 0: at index 2, three letters are kept.
  limiter->NumberOfLetters(currentLetterIndex + 1);
  currentCharFadeTime += static_cast<float>(world().frame_time());
  const float r = currentCharFadeTime / CharFadeDuration;
  // With a duration of 0.1 and 0.05 seconds elapsed, r is 0.5 and the alpha 127. A duration of 0
  // fails this test, so the letter completes in a single frame. The clamp keeps 255 for a
  // completed letter.
  if (r < 1) {
    fader->SetCharAlpha(currentLetterIndex,
                        static_cast<uint8_t>(std::clamp(static_cast<int>(r * 255), 0, 254)));
    return;
  }
  fader->SetCharAlpha(currentLetterIndex, 255);
  ++currentLetterIndex;
  currentCharFadeTime = 0;
  if (currentLetterIndex >= length) set_enabled(false);
}

}  // namespace vesk
