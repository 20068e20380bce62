/*
 * Builds a full-canvas screen out of plain objects, with its text and colours compiled in.
 * show_error_screen picks the words by the device's language, lays out the labels and button under
 * one root, and binds the button to the ErrorScreen component on that root. A tap and the back key
 * both end in Close, which asks the device to quit.
 */
#include "engine/error_screen.h"

#include <string>

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(ErrorScreen, VESK_OP(Close))

namespace {

// The screen's own words: it appears when the content may be damaged, so it cannot rely on the
// content's text table.
struct Words {
  const char* title;
  const char* saved;
  const char* close;
  // Handed on to each label that shows these words; true for the Japanese, Korean and Chinese
  // sets.
  bool cjk;
};

constexpr Words kEnglish{"The game's files are damaged",
                         "Your saved progress is untouched. Reinstalling the game mends it.",
                         "Close the game", false};
constexpr Words kJapanese{"ゲームのファイルが壊れています",
                          "セーブデータはそのまま残っています。ゲームを入れ直すと直ります。",
                          "ゲームを閉じる", true};
constexpr Words kKorean{"게임 파일이 손상되었습니다",
                        "저장된 진행 상황은 그대로 있습니다. 게임을 다시 설치하면 고쳐집니다.",
                        "게임 닫기", true};
constexpr Words kChinese{"遊戲檔案已損壞", "存檔進度完好無損。重新安裝遊戲即可修復。", "關閉遊戲",
                         true};

// With no device service the words are English, as they are for a language without a set here.
const Words& words_for(const World& world) {
  Device* device = const_cast<World&>(world).services().device;
  switch (device ? device->language() : Language::English) {
    case Language::Japanese:
      return kJapanese;
    case Language::Korean:
      return kKorean;
    // The three Chinese settings share one set of words, written in traditional characters.
    case Language::ChineseTraditional:
    case Language::ChineseSimplified:
    case Language::Chinese:
      return kChinese;
    default:
      return kEnglish;
  }
}

// The game's colours: the splash's night blue, brass for the heading, parchment and slate.
constexpr Color kBackground{0x0e / 255.0f, 0x13 / 255.0f, 0x1b / 255.0f, 1};
constexpr Color kBrass{0xe8 / 255.0f, 0xb8 / 255.0f, 0x5c / 255.0f, 1};
constexpr Color kParchment{0xf2 / 255.0f, 0xe6 / 255.0f, 0xd0 / 255.0f, 1};
constexpr Color kSlate{0x8d / 255.0f, 0x9b / 255.0f, 0xb0 / 255.0f, 1};
constexpr Color kButton{0x2f / 255.0f, 0x6f / 255.0f, 0x5f / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};

UiLabel& label(World& world, Object& parent, std::string name, Vec3 pos, Vec2 size,
               std::string_view text, float font, Color color, bool cjk) {
  Object& o = world.create_object(std::move(name), &parent);
  o.set_position(pos);
  o.set_size(size);
  UiLabel& l = o.add<UiLabel>();
  l.text = std::string(text);
  l.fontSize = font;
  l.color = color;
  l.cjk = cjk;
  return l;
}

}  // namespace

void show_error_screen(World& world, std::string_view problem) {
  // Earlier error screens go first, so a second failure shows its own problem instead of stacking
  // on the old one.
  for (Object* old : world.find_all("ErrorScreen")) old->destroy();
  const Words& w = words_for(world);
  Object& screen = world.create_object("ErrorScreen");
  screen.set_size({kCanvasWidth, kCanvasHeight});
  UiImage& back = screen.add<UiImage>();
  back.color = kBackground;  // and it takes every tap that misses the button
  ErrorScreen& owner = screen.add<ErrorScreen>();
  label(world, screen, "ErrorTitle", {0, -560, 0}, {960, 200}, w.title, 64, kBrass, w.cjk);
  // The problem is the loader's own line, not one of the translated words, so its cjk flag stays
  // false in every language.
  label(world, screen, "ErrorFile", {0, -180, 0}, {960, 420}, problem, 36, kParchment, false);
  label(world, screen, "ErrorSaved", {0, 200, 0}, {960, 200}, w.saved, 42, kSlate, w.cjk);
  Object& button = world.create_object("ErrorClose", &screen);
  button.set_position({0, 560, 0});
  button.set_size({620, 150});
  button.add<UiImage>().color = kButton;
  // The operation is looked up by name, so "Close" here must match the VESK_OP registration above.
  // The binding refers to the component on the root, not to the button's own object.
  button.add<UiButton>().onClick.push_back(
      Binding{Ref<Component>(&owner), ErrorScreen::static_type().find_op("Close")});
  label(world, button, "ErrorCloseLabel", {0, 0, 0}, {580, 150}, w.close, 52, kWhite, w.cjk);
  world.set_modal(nullptr);  // an open drop-down of the scene that failed must not cover it
  trace_event("error_screen", {{"problem", problem}});
}

// Without a device service this does nothing and the screen stays up.
void ErrorScreen::Close() {
  if (Device* device = services().device) device->quit();
}

// Polled on each update, so the back key works without the button being touched.
void ErrorScreen::on_update() {
  if (world().back_pressed()) Close();
}

}  // namespace vesk
