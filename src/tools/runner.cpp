// The offscreen runner and its script language.
//
// One command a line; `#` outside quotes starts a comment; blank lines are fine. Strings may be
// quoted ("two words", with \" and \\). NAME is an object name or a path A/B and must match
// exactly one object. Every command runs at once, between two frames, except `frames` and
// `wait`, which run frames (the first frame runs at the first of them).
//
//   frames N                 run N frames
//   wait SECONDS             run frames until that much game time has passed
//   tap NAME                 a player's tap at the centre of NAME's button; an error if
//                            something else lies on top there
//   call TYPE.OPERATION      run an operation of the single live component of TYPE
//   flag I 0|1               set progress flag I (the game's "flag" array)
//   consent I 0|1            set consent flag I (the game's "consent" array)
//   store KEY VALUE          write the store directly
//   network on|off           whether the network is reachable
//   back                     the back key goes down in the next frame
//   pause / resume           the app is minimised / restored in the next frame
//   ads fill on|off          whether ad requests and videos load (each answered the next frame)
//   ads close                the player closes the interstitial or video on screen
//   select NAME INDEX        the player chooses option INDEX of NAME's drop-down
//   slide NAME VALUE         the player moves NAME's slider to VALUE (0..1)
//   expect flag I 0|1        expect consent I 0|1        expect scene NAME
//   expect active NAME 0|1   expect pos NAME X Y Z       expect text NAME "TEXT"
//   expect sounds N N ...    the sound numbers played since the last `expect sounds`, in order
//   expect store KEY VALUE   expect log "TEXT" (a line containing it, since the start)
//   expect url "URL"         (opened since the start)   expect quit
//   shot FILE.png            save the last drawn frame
//   mark TEXT                a `mark` event in the trace
//
// A failed expectation ends the run with 1, a bad line or a command that cannot run with 2.
#include "tools/runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "backends/linux/data_folder.h"
#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/audio_null.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/store.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {

// ---- the game's flag arrays ----

namespace {
struct FlagEntry {
  std::string name;
  ScriptFlags flags;
};

std::vector<FlagEntry>& flag_registry() {
  static std::vector<FlagEntry> registry;  // filled during static initialisation
  return registry;
}

bool usable(const ScriptFlags& f) { return f.size && f.get && f.set; }
}  // namespace

void register_script_flags(std::string_view name, ScriptFlags f) {
  for (FlagEntry& e : flag_registry())
    if (e.name == name) {
      e.flags = f;
      return;
    }
  flag_registry().push_back({std::string(name), f});
}

const ScriptFlags* find_script_flags(std::string_view name) {
  for (const FlagEntry& e : flag_registry())
    if (e.name == name) return usable(e.flags) ? &e.flags : nullptr;
  return nullptr;
}

// ---- reading scripts ----

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted strings, up to a `#` outside quotes.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#') break;
    Token t;
    if (ch == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "only \\\" and \\\\ may follow a backslash in a string";
            return false;
          }
          c = line[i++];
        }
        t.text += c;
      }
      if (!closed) {
        error = "a string is not closed";
        return false;
      }
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a string must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

bool parse_int(std::string_view s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool parse_bit(std::string_view s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

enum class Verb {
  Frames,
  Wait,
  Tap,
  Call,
  Flag,  // also consent: `name` says which array
  Store,
  Network,
  Back,
  Pause,
  Resume,
  Select,
  Slide,
  AdsFill,
  AdsClose,
  ExpectFlag,
  ExpectScene,
  ExpectActive,
  ExpectPos,
  ExpectText,
  ExpectSounds,
  ExpectStore,
  ExpectLog,
  ExpectUrl,
  ExpectQuit,
  Shot,
  Mark,
};

struct Command {
  int line = 0;
  Verb verb = Verb::Frames;
  std::string name;  // object, flag array, store key, type, file or text, by verb
  std::string text;  // expected text, log text or url
  int64_t integer = 0;
  double number = 0;
  bool on = false;
  Vec3 pos;
  std::vector<int> sounds;
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
};

std::string join(std::span<const Token> t) {
  std::string s;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i) s += ' ';
    s += t[i].text;
  }
  return s;
}

// Fills `c` from one line's words; an error text if they do not make a command.
std::string parse_command(std::span<const Token> t, Command& c) {
  const std::string& verb = t[0].text;
  auto args = t.subspan(1);
  auto count = [&](size_t n, const char* form) -> std::string {
    if (args.size() == n) return {};
    return std::string("expected `") + form + "`";
  };
  auto name_arg = [&](size_t i) -> std::string {
    c.name = args[i].text;
    if (c.name.empty() || c.name.front() == '/' || c.name.back() == '/')
      return "\"" + c.name + "\" is not an object name or path";
    return {};
  };
  std::string e;
  if (verb == "frames" || verb == "wait") {
    if (!(e = count(1, verb == "frames" ? "frames N" : "wait SECONDS")).empty()) return e;
    if (verb == "frames") {
      c.verb = Verb::Frames;
      if (!parse_int(args[0].text, c.integer) || c.integer < 0)
        return "frames: \"" + args[0].text + "\" is not a frame count";
    } else {
      c.verb = Verb::Wait;
      if (!parse_double(args[0].text, c.number) || c.number < 0)
        return "wait: \"" + args[0].text + "\" is not a number of seconds";
    }
    return {};
  }
  if (verb == "tap") {
    c.verb = Verb::Tap;
    if (!(e = count(1, "tap NAME")).empty()) return e;
    return name_arg(0);
  }
  if (verb == "call") {
    c.verb = Verb::Call;
    if (!(e = count(1, "call TYPE.OPERATION")).empty()) return e;
    const std::string& s = args[0].text;
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
      return "expected `call TYPE.OPERATION`, got \"" + s + "\"";
    c.name = s.substr(0, dot);
    c.type = find_type(c.name);
    if (!c.type) return "no component type " + c.name;
    c.op = c.type->find_op(std::string_view(s).substr(dot + 1));
    if (!c.op) return c.name + " has no operation " + s.substr(dot + 1);
    if (c.op->takes_arg) return s + " takes a value; `call` runs operations without one";
    return {};
  }
  if (verb == "flag" || verb == "consent") {
    c.verb = Verb::Flag;
    c.name = verb;
    if (!(e = count(2, verb == "flag" ? "flag I 0|1" : "consent I 0|1")).empty()) return e;
    if (!parse_int(args[0].text, c.integer)) return "\"" + args[0].text + "\" is not an index";
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return {};
  }
  if (verb == "store") {
    c.verb = Verb::Store;
    if (!(e = count(2, "store KEY VALUE")).empty()) return e;
    c.name = args[0].text;
    if (!parse_int(args[1].text, c.integer))
      return "store: \"" + args[1].text + "\" is not an integer";
    return {};
  }
  if (verb == "network") {
    c.verb = Verb::Network;
    if (args.size() != 1 || (args[0].text != "on" && args[0].text != "off"))
      return "expected `network on` or `network off`";
    c.on = args[0].text == "on";
    return {};
  }
  if (verb == "back" || verb == "pause" || verb == "resume") {
    c.verb = verb == "back" ? Verb::Back : verb == "pause" ? Verb::Pause : Verb::Resume;
    return count(0, verb.c_str());
  }
  if (verb == "select") {
    c.verb = Verb::Select;
    if (!(e = count(2, "select NAME INDEX")).empty()) return e;
    if (!parse_int(args[1].text, c.integer))
      return "select: \"" + args[1].text + "\" is not an index";
    return name_arg(0);
  }
  if (verb == "slide") {
    c.verb = Verb::Slide;
    if (!(e = count(2, "slide NAME VALUE")).empty()) return e;
    if (!parse_double(args[1].text, c.number) || c.number < 0 || c.number > 1)
      return "slide: expected a value from 0 to 1, got \"" + args[1].text + "\"";
    return name_arg(0);
  }
  if (verb == "ads") {
    if (args.size() == 1 && args[0].text == "close") {
      c.verb = Verb::AdsClose;
      return {};
    }
    if (args.size() != 2 || args[0].text != "fill" ||
        (args[1].text != "on" && args[1].text != "off"))
      return "expected `ads fill on`, `ads fill off` or `ads close`";
    c.verb = Verb::AdsFill;
    c.on = args[1].text == "on";
    return {};
  }
  if (verb == "shot") {
    c.verb = Verb::Shot;
    if (!(e = count(1, "shot FILE.png")).empty()) return e;
    c.name = args[0].text;
    if (c.name.size() < 5 || c.name.substr(c.name.size() - 4) != ".png")
      return "shot: \"" + c.name + "\" does not end in .png";
    return {};
  }
  if (verb == "mark") {
    c.verb = Verb::Mark;
    if (args.empty()) return "expected `mark TEXT`";
    c.name = join(args);
    return {};
  }
  if (verb != "expect") return "unknown command \"" + verb + "\"";

  if (args.empty()) return "expect what? (flag, consent, scene, active, pos, text, sounds, ...)";
  const std::string& what = args[0].text;
  args = args.subspan(1);
  if (what == "flag" || what == "consent") {
    c.verb = Verb::ExpectFlag;
    c.name = what;
    if (!(e = count(2, what == "flag" ? "expect flag I 0|1" : "expect consent I 0|1")).empty())
      return e;
    if (!parse_int(args[0].text, c.integer)) return "\"" + args[0].text + "\" is not an index";
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return {};
  }
  if (what == "scene") {
    c.verb = Verb::ExpectScene;
    if (!(e = count(1, "expect scene NAME")).empty()) return e;
    c.name = args[0].text;
    return {};
  }
  if (what == "active") {
    c.verb = Verb::ExpectActive;
    if (!(e = count(2, "expect active NAME 0|1")).empty()) return e;
    if (!parse_bit(args[1].text, c.on)) return "expected 0 or 1, got \"" + args[1].text + "\"";
    return name_arg(0);
  }
  if (what == "pos") {
    c.verb = Verb::ExpectPos;
    if (!(e = count(4, "expect pos NAME X Y Z")).empty()) return e;
    double v[3];
    for (int i = 0; i < 3; ++i)
      if (!parse_double(args[1 + i].text, v[i]))
        return "expect pos: \"" + args[1 + i].text + "\" is not a number";
    c.pos = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return name_arg(0);
  }
  if (what == "text") {
    c.verb = Verb::ExpectText;
    if (!(e = count(2, "expect text NAME \"TEXT\"")).empty()) return e;
    c.text = args[1].text;
    return name_arg(0);
  }
  if (what == "sounds") {
    c.verb = Verb::ExpectSounds;
    for (const Token& a : args) {
      int64_t n = 0;
      if (!parse_int(a.text, n) || n < INT32_MIN || n > INT32_MAX)
        return "expect sounds: \"" + a.text + "\" is not a sound number";
      c.sounds.push_back(static_cast<int>(n));
    }
    return {};
  }
  if (what == "store") {
    c.verb = Verb::ExpectStore;
    if (!(e = count(2, "expect store KEY VALUE")).empty()) return e;
    c.name = args[0].text;
    if (!parse_int(args[1].text, c.integer))
      return "expect store: \"" + args[1].text + "\" is not an integer";
    return {};
  }
  if (what == "log" || what == "url") {
    c.verb = what == "log" ? Verb::ExpectLog : Verb::ExpectUrl;
    if (!(e = count(1, what == "log" ? "expect log \"TEXT\"" : "expect url \"URL\"")).empty())
      return e;
    c.text = args[0].text;
    return {};
  }
  if (what == "quit") {
    c.verb = Verb::ExpectQuit;
    return count(0, "expect quit");
  }
  return "unknown expectation \"" + what + "\"";
}

// ---- the trace file ----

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
    if (ch > 0xF4) len = 0;
    bool ok = len > 0 && i + len <= s.size();
    uint32_t cp = ok ? ch & (0x7F >> len) : 0;
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\\ufffd";
      ++i;
    }
  }
  out += '"';
}

template <class N>
void append_number(std::string& out, N n) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void append_double(std::string& out, double d) {
  if (std::isfinite(d))
    append_number(out, d);
  else
    out += "null";
}

std::string format_float(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

std::string path_of(const Object& o) {
  std::string path = o.name();
  for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

template <class F>
void for_each_object(Object& o, F& f) {
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) for_each_object(*o.children()[i], f);
}

template <class T>
T* live_component(const Object& o) {
  for (const auto& c : o.components())
    if (c->alive() && c->live())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace

// ---- the runner ----

struct ScriptRunner::Impl final : Trace {
  Impl(const Options& o, const std::string& content, std::unique_ptr<Store> store);
  ~Impl() override;

  void emit(std::string_view ev, std::initializer_list<TraceField> fields) override;
  void on_log(LogLevel level, std::string_view text);

  ScriptResult run(std::string_view text, std::string_view file);
  ScriptResult execute(const Command& c);
  void run_frames(int64_t n);
  bool draw_last_ = false;  // draw the last frame of the next run_frames (a shot follows)
  // Messages: `error` for a command that cannot run (2), `fail` for a failed expectation (1).
  ScriptResult error(const Command& c, std::string_view what);
  ScriptResult fail(const Command& c, std::string_view expected, std::string_view got);
  // The one object a NAME stands for. In an expectation a missing object fails; elsewhere it,
  // and an ambiguous name anywhere, is an error.
  ScriptResult resolve(const Command& c, Object*& out, bool expecting);
  ScriptResult flags(const Command& c, const ScriptFlags*& out);

  ScriptResult tap(const Command& c);
  ScriptResult call(const Command& c);

  Options options;
  Engine engine;
  OffscreenDevice* device = nullptr;
  OffscreenAdNetwork* ads = nullptr;
  OffscreenVideoAds* video = nullptr;
  std::vector<FlagEntry> flag_overrides;
  double dt = 1.0 / 60;
  FrameInput input;
  bool back_next = false;
  int pause_next = 0;

  // What expectations look at.
  std::vector<int> sounds;  // since the last `expect sounds`
  std::vector<std::string> logs;
  std::vector<std::string> urls;

  std::FILE* trace_file = nullptr;
  bool trace_failed = false;
  std::string trace_line;
  std::string file;
  std::string message;
};

ScriptRunner::Impl::Impl(const Options& o, const std::string& content, std::unique_ptr<Store> store)
    : options(o) {
  set_trace(this);
  set_log_listener([this](LogLevel level, std::string_view text) { on_log(level, text); });
  trace_line.reserve(512);
  sounds.reserve(64);
  if (!options.trace.empty()) {
    trace_file = std::fopen(options.trace.c_str(), "w");
    if (!trace_file) {
      trace_failed = true;
      log_error("cannot write the trace file " + options.trace);
    }
  }
  dt = 1.0 / options.fps;

  engine.gfx = make_surface_gfx(static_cast<int>(options.screen.x),
                                static_cast<int>(options.screen.y), content);
  engine.audio = make_silent_audio(content);
  engine.store = store ? std::move(store)
                       : open_store(options.store.empty() ? default_store_path() : options.store);
  DeviceOptions d = device_options(options);
  auto dev = make_offscreen_device(d);
  device = dev.get();
  engine.device = std::move(dev);
  // The world pumps the ad fakes in each frame's input step.
  auto network = std::make_unique<OffscreenAdNetwork>(options.dpi_scale);
  auto videos = std::make_unique<OffscreenVideoAds>();
  ads = network.get();
  video = videos.get();
  engine.ads = std::move(network);
  engine.video_ads = std::move(videos);
  engine.share = std::make_unique<OffscreenShareSheet>();
  engine.scenes = std::make_unique<SceneLibrary>(content, engine.gfx.get(), engine.audio.get());
}

ScriptRunner::Impl::~Impl() {
  // The world goes first and quietly: its teardown is not part of the replay.
  set_trace(nullptr);
  set_log_listener({});
  engine.world.reset();
  if (trace_file) std::fclose(trace_file);
}

void ScriptRunner::Impl::emit(std::string_view ev, std::initializer_list<TraceField> fields) {
  if (ev == "sound") {
    for (const TraceField& f : fields)
      if (f.key == "n")
        if (auto* n = std::get_if<int64_t>(&f.value)) sounds.push_back(static_cast<int>(*n));
  } else if (ev == "url") {
    for (const TraceField& f : fields)
      if (f.key == "url")
        if (auto* s = std::get_if<std::string_view>(&f.value)) urls.emplace_back(*s);
  }
  if (!trace_file || trace_failed) return;
  World* w = engine.world.get();
  trace_line.clear();
  trace_line += "{\"frame\":";
  append_number(trace_line, w ? w->frame_count() : 0L);
  trace_line += ",\"t\":";
  append_double(trace_line, w ? w->time() : 0.0);
  trace_line += ",\"ev\":";
  append_json_string(trace_line, ev);
  for (const TraceField& f : fields) {
    if (f.key == "frame" || f.key == "t" || f.key == "ev") continue;
    trace_line += ',';
    append_json_string(trace_line, f.key);
    trace_line += ':';
    // An ad request's extras arrive as a JSON object already (ad_extras_json).
    if (ev == "ad" && f.key == "extras")
      if (auto* json = std::get_if<std::string_view>(&f.value)) {
        trace_line += *json;
        continue;
      }
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>)
            trace_line += v ? "true" : "false";
          else if constexpr (std::is_same_v<V, int64_t>)
            append_number(trace_line, v);
          else if constexpr (std::is_same_v<V, double>)
            append_double(trace_line, v);
          else
            append_json_string(trace_line, v);
        },
        f.value);
  }
  trace_line += "}\n";
  // A failing trace file must not log: the log line would come back here.
  if (std::fwrite(trace_line.data(), 1, trace_line.size(), trace_file) != trace_line.size())
    trace_failed = true;
}

void ScriptRunner::Impl::on_log(LogLevel level, std::string_view text) {
  logs.emplace_back(text);
  const char* name = level == LogLevel::Error     ? "error"
                     : level == LogLevel::Warning ? "warning"
                                                  : "info";
  emit("log", {{"level", name}, {"text", text}});
}

ScriptResult ScriptRunner::Impl::error(const Command& c, std::string_view what) {
  message = file + ":" + std::to_string(c.line) + ": " + std::string(what);
  emit("script_error", {{"line", c.line}, {"message", message}});
  return kScriptError;
}

ScriptResult ScriptRunner::Impl::fail(const Command& c, std::string_view expected,
                                      std::string_view got) {
  message = file + ":" + std::to_string(c.line) + ": expected " + std::string(expected) + ", got " +
            std::string(got);
  emit("script_failed", {{"line", c.line}, {"message", message}});
  return kScriptFailed;
}

ScriptResult ScriptRunner::Impl::resolve(const Command& c, Object*& out, bool expecting) {
  out = nullptr;
  std::vector<Object*> found = engine.world->find_all(c.name);
  if (found.size() == 1) {
    out = found[0];
    return kScriptPassed;
  }
  if (found.empty()) {
    if (expecting) return fail(c, "an object named " + c.name, "none");
    return error(c, "no object named " + c.name);
  }
  std::string list;
  for (size_t i = 0; i < found.size() && i < 5; ++i) list += (i ? ", " : "") + path_of(*found[i]);
  if (found.size() > 5) list += ", ...";
  return error(c, "\"" + c.name + "\" matches " + std::to_string(found.size()) + " objects (" +
                      list + "); name it by a longer path");
}

ScriptResult ScriptRunner::Impl::flags(const Command& c, const ScriptFlags*& out) {
  out = nullptr;
  bool overridden = false;
  for (const FlagEntry& e : flag_overrides)
    if (e.name == c.name) {
      overridden = true;
      if (usable(e.flags)) out = &e.flags;
    }
  if (!overridden) out = find_script_flags(c.name);
  if (!out) return error(c, "the game registers no \"" + c.name + "\" flags");
  int n = out->size(*engine.world);
  if (c.integer < 0 || c.integer >= n)
    return error(c, c.name + " index " + std::to_string(c.integer) + " is out of range (" +
                        std::to_string(n) + " flags)");
  return kScriptPassed;
}

void ScriptRunner::Impl::run_frames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (device->quit_requested()) return;
    input.dt = dt;
    input.back = back_next;
    input.pause = pause_next;
    back_next = false;
    pause_next = 0;
    if (draw_last_ && i + 1 == n) engine.world->request_draw();
    engine.world->frame(input);
  }
}

ScriptResult ScriptRunner::Impl::tap(const Command& c) {
  Object* o = nullptr;
  if (ScriptResult r = resolve(c, o, false)) return r;
  if (!o->active()) return error(c, "cannot tap " + c.name + ": it is not active");
  if (!live_component<UiButton>(*o)) return error(c, c.name + " has no active button");
  Rect r = o->canvas_rect();
  Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
  World& w = *engine.world;
  std::string where = " at " + format_float(at.x) + " " + format_float(at.y);
  if (Component* m = w.modal(); m && m->live())
    return error(c, "cannot tap " + c.name + ": the open list of " + path_of(m->object()) +
                        " covers the screen");
  Object* top = w.hit(at);
  if (!top) return error(c, "cannot tap " + c.name + ": nothing takes taps" + where);
  const Object* up = top;
  while (up && up != o) up = up->parent();
  if (!up) return error(c, "cannot tap " + c.name + ": " + path_of(*top) + " covers it" + where);
  w.tap(at);
  return kScriptPassed;
}

ScriptResult ScriptRunner::Impl::call(const Command& c) {
  std::vector<Component*> found;
  auto visit = [&](Object& o) {
    for (const auto& comp : o.components())
      if (comp->alive() && comp->live() && c.type->matches(*comp)) found.push_back(comp.get());
  };
  for (const auto& root : engine.world->roots()) for_each_object(*root, visit);
  if (found.empty()) return error(c, "no live " + c.name + " to call " + c.op->name + " on");
  if (found.size() > 1) {
    std::string list;
    for (size_t i = 0; i < found.size() && i < 5; ++i)
      list += (i ? ", " : "") + path_of(found[i]->object());
    return error(c, std::to_string(found.size()) + " live " + c.name + " components (" + list +
                        "); `call` needs exactly one");
  }
  c.op->fn(*found[0], 0, c.op->extra);
  return kScriptPassed;
}

ScriptResult ScriptRunner::Impl::execute(const Command& c) {
  World& w = *engine.world;
  Object* o = nullptr;
  switch (c.verb) {
    case Verb::Frames:
      run_frames(c.integer);
      return kScriptPassed;
    case Verb::Wait:
      // ceil(seconds * fps), forgiving the rounding of decimal seconds (0.1 s at 60 fps is 6).
      run_frames(static_cast<int64_t>(std::max(0.0, std::ceil(c.number / dt - 1e-6))));
      return kScriptPassed;
    case Verb::Tap:
      return tap(c);
    case Verb::Call:
      return call(c);
    case Verb::Flag: {
      const ScriptFlags* f = nullptr;
      if (ScriptResult r = flags(c, f)) return r;
      f->set(w, static_cast<int>(c.integer), c.on);
      return kScriptPassed;
    }
    case Verb::Store:
      engine.store->set(c.name, c.integer);
      engine.store->commit();
      return kScriptPassed;
    case Verb::Network:
      device->set_network(c.on);
      return kScriptPassed;
    case Verb::Back:
      back_next = true;
      return kScriptPassed;
    case Verb::Pause:
    case Verb::Resume:
      if (pause_next != 0) return error(c, "pause and resume need a frame between them");
      pause_next = c.verb == Verb::Pause ? 1 : -1;
      return kScriptPassed;
    case Verb::Select: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      UiDropdown* d = live_component<UiDropdown>(*o);
      if (!d) return error(c, c.name + " has no active drop-down");
      int64_t n = static_cast<int64_t>(d->option_list().size());
      if (c.integer < 0 || c.integer >= n)
        return error(c, "option " + std::to_string(c.integer) + " of " + c.name +
                            " is out of range (" + std::to_string(n) + " options)");
      if (d->is_open()) d->close();
      d->set_value(static_cast<int>(c.integer));
      return kScriptPassed;
    }
    case Verb::Slide: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      UiSlider* s = live_component<UiSlider>(*o);
      if (!s) return error(c, c.name + " has no active slider");
      s->set_value(static_cast<float>(c.number));
      return kScriptPassed;
    }
    case Verb::AdsFill:
      ads->set_fail_loads(!c.on);
      video->set_fail_loads(!c.on);
      return kScriptPassed;
    case Verb::AdsClose:
      if (ads->close_interstitial() || video->close()) return kScriptPassed;
      return error(c, "ads close: no interstitial or video is on screen");
    case Verb::ExpectFlag: {
      const ScriptFlags* f = nullptr;
      if (ScriptResult r = flags(c, f)) return r;
      bool v = f->get(w, static_cast<int>(c.integer));
      if (v == c.on) return kScriptPassed;
      std::string what = c.name + " " + std::to_string(c.integer);
      return fail(c, what + " = " + (c.on ? "1" : "0"), v ? "1" : "0");
    }
    case Verb::ExpectScene:
      if (w.scene_name() == c.name) return kScriptPassed;
      return fail(c, "scene " + c.name, w.scene_name().empty() ? "none" : w.scene_name());
    case Verb::ExpectActive: {
      if (ScriptResult r = resolve(c, o, true)) return r;
      if (o->active() == c.on) return kScriptPassed;
      std::string got = o->active()         ? "active"
                        : !o->active_self() ? "inactive"
                                            : "inactive (a parent is inactive)";
      return fail(c, c.name + (c.on ? " active" : " inactive"), got);
    }
    case Verb::ExpectPos: {
      if (ScriptResult r = resolve(c, o, true)) return r;
      Vec3 p = o->position();
      auto near = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
      if (near(p.x, c.pos.x) && near(p.y, c.pos.y) && near(p.z, c.pos.z)) return kScriptPassed;
      auto show = [](Vec3 v) {
        return format_float(v.x) + " " + format_float(v.y) + " " + format_float(v.z);
      };
      return fail(c, c.name + " at " + show(c.pos), show(p));
    }
    case Verb::ExpectText: {
      if (ScriptResult r = resolve(c, o, true)) return r;
      UiLabel* l = o->get<UiLabel>();
      if (!l) return fail(c, "text \"" + c.text + "\" on " + c.name, "no label there");
      if (l->text == c.text) return kScriptPassed;
      return fail(c, "text \"" + c.text + "\" on " + c.name, "\"" + l->text + "\"");
    }
    case Verb::ExpectSounds: {
      auto list = [](std::span<const int> s) {
        if (s.empty()) return std::string("none");
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) out += (i ? " " : "") + std::to_string(s[i]);
        return out;
      };
      bool same = std::equal(sounds.begin(), sounds.end(), c.sounds.begin(), c.sounds.end());
      std::string got = list(sounds);
      sounds.clear();
      if (same) return kScriptPassed;
      return fail(c, "sounds " + list(c.sounds), got);
    }
    case Verb::ExpectStore: {
      int64_t v = engine.store->get(c.name);
      if (v == c.integer) return kScriptPassed;
      return fail(c, "store " + c.name + " = " + std::to_string(c.integer), std::to_string(v));
    }
    case Verb::ExpectLog:
      for (const std::string& l : logs)
        if (l.find(c.text) != std::string::npos) return kScriptPassed;
      return fail(c, "a log line containing \"" + c.text + "\"",
                  logs.empty() ? "no log lines"
                               : "none among " + std::to_string(logs.size()) +
                                     " lines (the last: \"" + logs.back() + "\")");
    case Verb::ExpectUrl: {
      if (std::find(urls.begin(), urls.end(), c.text) != urls.end()) return kScriptPassed;
      std::string got;
      for (size_t i = 0; i < urls.size(); ++i) got += (i ? ", \"" : "\"") + urls[i] + "\"";
      return fail(c, "url \"" + c.text + "\" opened", urls.empty() ? "no urls opened" : got);
    }
    case Verb::ExpectQuit:
      if (device->quit_requested()) return kScriptPassed;
      return fail(c, "quit", "still running");
    case Verb::Shot: {
      Image img;
      if (w.frame_count() == 0 || !engine.gfx->read_screen(img))
        return error(c, "shot: no frame has been drawn yet");
      if (!write_png(c.name, img)) return error(c, "shot: cannot write " + c.name);
      emit("shot", {{"file", c.name}});
      return kScriptPassed;
    }
    case Verb::Mark:
      emit("mark", {{"text", c.name}});
      return kScriptPassed;
  }
  return error(c, "unhandled command");
}

ScriptResult ScriptRunner::Impl::run(std::string_view text, std::string_view name) {
  file = std::string(name);
  message.clear();
  if (!engine.world) {
    message = file + ": the engine has not started";
    return kScriptError;
  }
  // Read the whole script first, so a bad line fails before anything runs.
  std::vector<Command> commands;
  std::vector<Token> tokens;
  std::string err;
  int line = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (!tokenize(l, tokens, err)) {
      message = file + ":" + std::to_string(line) + ": " + err;
      return kScriptError;
    }
    if (tokens.empty()) continue;
    Command c;
    c.line = line;
    if (err = parse_command(tokens, c); !err.empty()) {
      message = file + ":" + std::to_string(line) + ": " + err;
      return kScriptError;
    }
    commands.push_back(std::move(c));
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    // Frames are drawn only when looked at: the last frame before a shot must be.
    draw_last_ = false;
    if (commands[i].verb == Verb::Frames || commands[i].verb == Verb::Wait)
      for (size_t k = i + 1; k < commands.size(); ++k) {
        if (commands[k].verb == Verb::Frames || commands[k].verb == Verb::Wait) break;
        if (commands[k].verb == Verb::Shot) draw_last_ = true;
      }
    if (ScriptResult r = execute(commands[i])) return r;
  }
  return kScriptPassed;
}

// ---- ScriptRunner ----

ScriptRunner::ScriptRunner(const Options& o, std::string content_folder,
                           std::unique_ptr<Store> store)
    : impl_(std::make_unique<Impl>(o, content_folder, std::move(store))) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::start() {
  if (impl_->trace_failed) return false;
  if (!impl_->engine.start(impl_->options.scene)) return false;
  impl_->engine.world->set_draw_all(impl_->options.draw_all);
  return true;
}

ScriptResult ScriptRunner::run(std::string_view text, std::string_view file) {
  return impl_->run(text, file);
}

const std::string& ScriptRunner::message() const { return impl_->message; }

void ScriptRunner::use_flags(std::string_view name, ScriptFlags f) {
  for (FlagEntry& e : impl_->flag_overrides)
    if (e.name == name) {
      e.flags = f;
      return;
    }
  impl_->flag_overrides.push_back({std::string(name), f});
}

Engine& ScriptRunner::engine() { return impl_->engine; }

// ---- vesk --script FILE ----

int run_offscreen(const Options& o, const std::string& content) {
  std::ifstream in(o.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vesk: cannot read the script %s\n", o.script.c_str());
    return kScriptError;
  }
  std::stringstream text;
  text << in.rdbuf();
  ScriptRunner runner(o, content);
  if (!runner.start()) return kScriptError;
  ScriptResult r = runner.run(text.str(), o.script);
  if (r != kScriptPassed) std::fprintf(stderr, "%s\n", runner.message().c_str());
  return r;
}

}  // namespace vesk
