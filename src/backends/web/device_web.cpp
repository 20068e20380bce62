/*
 * Answers the device's questions from the browser through small JavaScript functions that pass
 * ints and C strings. The language is settled before the base class is built; reachability and
 * links go to the page at each call.
 */
#include "backends/web/device_web.h"

#include <emscripten.h>

#include <cstdlib>

namespace vesk {
namespace {

// clang-format off
EM_JS(int, web_online, (), {
  return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

// The string is allocated on the wasm heap and the caller frees it. The size counts UTF-8 bytes
// plus the terminator, so "ja-JP" takes 6.
EM_JS(char*, web_language, (), {
  var lang = (typeof navigator !== "undefined" && navigator.language) || "";
  var size = lengthBytesUTF8(lang) + 1;
  var out = _malloc(size);
  stringToUTF8(lang, out, size);
  return out;
});

EM_JS(int, web_open_tab, (const char* url), {
  if (typeof window === "undefined") return 0;
  // With noopener, window.open returns null whether or not the tab opened.
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return 1;
});
// clang-format on

DeviceOptions with_browser_language(DeviceOptions o) {
  // A language already in the options wins, and an empty browser tag leaves o.lang unset.
  if (!o.lang) {
    std::string lang = browser_language();
    if (!lang.empty()) o.lang = lang;
  }
  return o;
}

}  // namespace

std::string browser_language() {
  char* s = web_language();
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

WebDevice::WebDevice(const DeviceOptions& o) : BasicDevice(with_browser_language(o)) {}

bool WebDevice::network_reachable() const { return web_online() != 0; }

bool WebDevice::open_link(const std::string& url) { return web_open_tab(url.c_str()) != 0; }

}  // namespace vesk
