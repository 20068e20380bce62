/*
 * Reads a whole file into memory and hands its bytes to the page, which offers them through
 * navigator.share or saves them as a download. The C++ side returns without waiting for the
 * player, so the outcome of the share is handled in JavaScript alone and is not reported back.
 */
#include "backends/web/share_web.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"

namespace vesk {
namespace {

// clang-format off
EM_JS(void, web_share, (const unsigned char* data, int size, const char* name, const char* type,
                        const char* subject, const char* text), {
  var bytes = HEAPU8.slice(data, data + size);
  var fileName = UTF8ToString(name);
  var mime = UTF8ToString(type);
  var title = UTF8ToString(subject);
  var message = UTF8ToString(text);
  var blob = new Blob([bytes], {type: mime});
  function download() {
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = fileName;
    a.rel = "noopener";
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The browser may still be reading the blob after click() returns, so its URL is kept for a
    // minute before being released.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  }
  var file = null;
  try { file = new File([blob], fileName, {type: mime}); } catch (e) { file = null; }
  var data = {title: title, text: message};
  if (file) data.files = [file];
  if (file && navigator.share && navigator.canShare && navigator.canShare(data)) {
    // share() settles later through its promise, which is why the fallback sits in the catch
    // handler as well as in the else branch.
    navigator.share(data).catch(function(e) {
      // The player closing the sheet is no failure; anything else falls back to a download.
      if (!e || e.name !== "AbortError") download();
    });
  } else {
    download();
  }
});
// clang-format on

std::string_view file_name(std::string_view path) {
  // "/tmp/shot.png" gives "shot.png", and a path without a slash is returned whole. The result is
  // a view into path, so the caller copies it.
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void WebShareSheet::share_file(std::string_view path, std::string_view subject,
                               std::string_view text) {
  trace_event("share", {{"file", path}, {"subject", subject}, {"text", text}});
  std::string file(path);
  std::vector<unsigned char> bytes;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  // A file that cannot be opened and one that is empty both end here, after the trace event has
  // already been recorded.
  if (bytes.empty()) {
    log_error("cannot share " + file + ": nothing to read");
    return;
  }
  std::string name(file_name(path));
  // The match is case-sensitive and needs something before the suffix, so "A.PNG" and ".png" are
  // both sent as plain bytes.
  bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  // The page copies the bytes and strings before this call returns, so the vector and the
  // temporaries may go while the share sheet is still open.
  web_share(bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
            png ? "image/png" : "application/octet-stream", std::string(subject).c_str(),
            std::string(text).c_str());
}

}  // namespace vesk
