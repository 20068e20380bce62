/*
 * Turns the command line into one run of the game and gives back its exit status. run_main has
 * parse_options fill a local Options, stops early for a bad argument or --help, then finds the
 * content folder. The scene check, the monkey, the scripted run and the window are tried in that
 * order, and the first that was asked for runs. Exit status 2 means that no run began, because of
 * a bad argument or a missing content folder.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/monkey_game.h"
#include "backends/linux/desktop_window.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/ads.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/share.h"
#include "engine/services/store.h"
#include "tools/monkey.h"
#include "tools/runner.h"

namespace vesk {

std::string usage() {
  // Printed as it stands, line breaks included. Nothing links this text to parse_options, so an
  // option that is added or renamed has to be changed in both.
  return R"(usage: vesk [options]
Starts the game in a window, or offscreen with --script.

  --script FILE      replay FILE offscreen: no window, silent, fixed frame time
  --store PATH       the save file (default: the user's data folder)
  --cache DIR        the temporary cache folder
  --lang CODE        device language, e.g. ja, ko, zh-TW, en
  --screen WxH       offscreen screen size in pixels (default 1080x2340)
  --safe-area WxH    offscreen safe area (default: the whole screen); 0 wide or high is
                     taken, as some devices report it
  --dpi-scale F      device scale (default 1); offscreen, 0 or below stands for a device
                     that reports no usable scale
  --platform P       android or desktop (default desktop; android has a back key)
  --offline          the network is unreachable
  --fps N            offscreen frames per second (default 60)
  --trace FILE       offscreen: write every event as a JSON line
  --draw-all         offscreen: draw every frame (by default only frames a shot or a
                     screen capture looks at get pixels; the game runs the same either way)
  --content DIR      the content folder (default: the one next to the game)
  --scene NAME       the first scene (default splash)
  --check NAME       load scene NAME, report any error, and exit
  --monkey SEED      random play offscreen, checking the game's rules every frame
  --frames N         how many frames the monkey plays (default 100000)
  --help             this text

Script commands: frames N, wait S, tap NAME, call TYPE.OP [VALUE], destroy NAME [TYPE],
enable NAME TYPE, disable NAME TYPE, text NAME "TEXT", flag I 0|1, consent I 0|1,
store KEY VALUE, network on|off, back, pause, resume, select NAME INDEX, slide NAME VALUE,
drag NAME DX DY (a press moved by DX DY and let go; 0 0 is a tap), touch NAME DX DY
(a tap that far from its centre), wheel NAME ROWS,
expect flag|consent|scene|active|pos|text|sounds|store|log|url|quit|music ..., shot FILE.png,
mark TEXT, ads fill on|off, ads close. NAME is an object name or a path A/B; the list with
what each does is at the top of src/tools/runner.cpp.

In the window, VESK_HOUSE_ADS=off turns the game's own house ads off.
)";
}

namespace {
// `least` is the smallest width and height taken: a screen needs pixels, a safe area may have
// none (some devices report a width of 0).
bool parse_size(std::string_view s, int least, Vec2& out) {
  // The first x splits the text, and each half must be a whole number with nothing left over:
  // "1080x2340" gives 1080 and 2340, while "10x20x30" fails because the second number stops at the
  // next x.
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  if (a.ec != std::errc() || a.ptr != s.data() + x || b.ec != std::errc() ||
      b.ptr != s.data() + s.size() || w < least || h < least || w > 16384 || h > 16384)
    return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// strtod needs text that ends in a null character, which a string_view does not promise, hence the
// copy. Success means that the whole text was used, so "60fps" fails. Words such as "inf" and
// "nan" pass here, and the caller has to test for finite values.
bool parse_number(std::string_view s, double& out) {
  char* end = nullptr;
  std::string tmp(s);
  out = std::strtod(tmp.c_str(), &end);
  return !tmp.empty() && end == tmp.c_str() + tmp.size();
}
}  // namespace

// Later options overwrite earlier ones, and the first bad argument ends the parse with the options
// before it already stored in o. A --help does not end it: a bad argument further on still fails.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Steps i past the word it takes, so the loop does not read that word as an option. The word
    // is taken whatever it looks like, even with leading dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--draw-all") {
      o.draw_all = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--store") {
      if (!value(o.store)) return false;
    } else if (a == "--cache") {
      if (!value(o.cache)) return false;
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else if (a == "--content") {
      if (!value(o.content)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--check") {
      if (!value(o.check)) return false;
    } else if (a == "--monkey" || a == "--frames") {
      if (!value(v)) return false;
      uint64_t n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      // The unsigned parse refuses a minus sign, and the upper bound keeps the later cast to a
      // 64-bit long from turning negative. A monkey seed of 0 passes here, while 0 frames is
      // refused.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || (a == "--frames" && n == 0) ||
          n > static_cast<uint64_t>(INT64_MAX)) {
        error = std::string(a) + ": expected a" + (a == "--frames" ? " positive" : "n unsigned") +
                " integer, got \"" + v + "\"";
        return false;
      }
      if (a == "--monkey")
        o.monkey = n;
      else
        o.frames = static_cast<long>(n);
    } else if (a == "--lang") {
      if (!value(v)) return false;
      o.lang = v;
    } else if (a == "--screen" || a == "--safe-area") {
      if (!value(v)) return false;
      Vec2 size;
      if (!parse_size(v, a == "--screen" ? 1 : 0, size)) {
        error = std::string(a) + ": expected WIDTHxHEIGHT, got \"" + v + "\"";
        return false;
      }
      if (a == "--screen")
        o.screen = size;
      else
        o.safe_area = size;
    } else if (a == "--dpi-scale" || a == "--fps") {
      if (!value(v)) return false;
      double d = 0;
      // A device scale of 0 or below is what a broken device may report; the game copes.
      bool any_sign = a == "--dpi-scale";
      // With --fps, 0 and negative values fail; --dpi-scale -1 passes here and is judged after the
      // loop. Both are held to 1000 in size.
      if (!parse_number(v, d) || !std::isfinite(d) || (!any_sign && !(d > 0)) ||
          std::fabs(d) > 1000) {
        error = std::string(a) + ": expected a " + (any_sign ? "" : "positive ") +
                "number, got \"" + v + "\"";
        return false;
      }
      if (a == "--fps")
        o.fps = d;
      else
        o.dpi_scale = static_cast<float>(d);
    } else if (a == "--platform") {
      if (!value(v)) return false;
      if (v == "android")
        o.platform = RuntimePlatform::Android;
      else if (v == "desktop")
        o.platform = RuntimePlatform::Desktop;
      else {
        error = "--platform: expected android or desktop, got \"" + v + "\"";
        return false;
      }
    } else {
      error = "unknown argument \"" + std::string(a) + "\" (see --help)";
      return false;
    }
  }
  // The window's own ads draw at the device scale: only a run offscreen may play a broken one.
  if (!(o.dpi_scale > 0) && o.script.empty() && !o.monkey) {
    // Judged after the loop, so that --dpi-scale 0 is accepted whether --script comes before or
    // after it.
    error = "--dpi-scale: 0 or below is only for offscreen runs (--script, --monkey)";
    return false;
  }
  return true;
}

std::string find_content_folder(const Options& o, const char* argv0) {
  namespace fs = std::filesystem;
  if (!o.content.empty()) return o.content;
  if (const char* env = std::getenv("VESK_CONTENT"); env && *env) return env;
  std::error_code ec;
  // The link leads to the real binary even when the game was started through PATH or a symbolic
  // link, where argv[0] could name another folder or none.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::path(argv0 ? argv0 : ".");
  // Climbs from the binary's folder: for /a/build/bin/vesk it tries /a/build/bin, /a/build, /a and
  // /. The error_code form keeps a folder that cannot be read from throwing.
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "content" / "scenes", ec)) return (dir / "content").string();
    // The root is its own parent, so without this test the climb would never end.
    if (dir == dir.root_path()) break;
  }
#ifdef VESK_SOURCE_DIR
  return std::string(VESK_SOURCE_DIR) + "/content";
#else
  return "content";
#endif
}

int run_main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parse_options(argc, argv, o, error)) {
    std::fprintf(stderr, "vesk: %s\n", error.c_str());
    return 2;
  }
  // Handled before the content search, so that help works without a content folder.
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  std::string content = find_content_folder(o, argc > 0 ? argv[0] : nullptr);
  if (!std::filesystem::is_directory(content + "/scenes")) {
    std::fprintf(stderr, "vesk: no content folder at %s (use --content DIR)\n", content.c_str());
    return 2;
  }
  if (!o.check.empty()) {
    SceneLibrary lib(content, nullptr, nullptr);
    return lib.check(o.check) ? 0 : 1;
  }
  // The monkey is tested before the script, so it wins when both are given.
  if (o.monkey) return run_monkey(o, content, vesk_monkey_game());
  if (!o.script.empty()) return run_offscreen(o, content);
  return run_window(o, content);
}

}  // namespace vesk
