/*
 * Replaces a label's authored text once at start, according to the device language. The label and
 * the device service must both be present; without a label an error is logged, and without a
 * device the authored text stays.
 */
#include "game/text/text_localizer.h"

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(TextLocalizer, VESK_FIELD(JapaneseText), VESK_FIELD(JapaneseFontSize),
          VESK_FIELD(koreanText), VESK_FIELD(koreanFontSize), VESK_FIELD(ChineseText),
          VESK_FIELD(ChineseFontSize))

namespace {

void localize(UiLabel& label, const std::string& text, int font_size) {
  label.cjk = true;  // before the text, so the rebuild that follows uses the CJK face
  label.set_text(text);
  label.set_vertices_dirty();
  // The size is applied after the text, and 0 leaves the label's size untouched.
  if (font_size != 0) label.set_font_size(static_cast<float>(font_size));
}

}  // namespace

void TextLocalizer::on_start() {
  UiLabel* label = object().get<UiLabel>();
  if (!label) {
    log_error("TextLocalizer on " + object().name() + ": no label");
    return;
  }
  Device* device = services().device;
  if (!device) return;
  const Language lang = device->language();
  // The three tests compare one value with different languages, so at most one of them replaces
  // the text.
  if (lang == Language::Korean) localize(*label, koreanText, koreanFontSize);
  if (lang == Language::ChineseTraditional) localize(*label, ChineseText, ChineseFontSize);
  if (lang == Language::Japanese) localize(*label, JapaneseText, JapaneseFontSize);
}

}  // namespace vesk
