// The offscreen runner and its script language.
//
// One command a line; `#` outside quotes starts a comment; blank lines are fine. Strings may be
// quoted ("two words", with \" and \\). NAME is an object name or a path A/B and must match
// exactly one object; TYPE is a component type. Every command runs at once, between two
// frames, except `frames` and `wait`, which run frames (the first frame runs at the first of
// them).
//
//   frames N                 run N frames
//   wait SECONDS             run frames until that much game time has passed
//   tap NAME                 a player's tap at the centre of NAME's button; an error if
//                            something else lies on top there
//   call TYPE.OPERATION      run an operation of the single live component of TYPE
//   call TYPE.OPERATION V    the same for an operation that takes a value (a drop-down's or a
//                            slider's event): V is any float, nan, inf and -inf included
//   destroy NAME [TYPE]      destroy the object NAME, or only its component TYPE, as the game
//                            would: handles to it read as empty at once
//   enable NAME TYPE         enable or disable NAME's component TYPE
//   disable NAME TYPE
//   text NAME "TEXT"         set the text of NAME's label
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
//   drag NAME DX DY          in the next frame the player presses at the centre of NAME,
//                            moves by DX DY canvas units in eight steps and lets go; a press
//                            that barely moves (drag NAME 0 0) is a tap there, on anything
//   touch NAME DX DY         in the next frame the player taps DX DY canvas units from the
//                            centre of NAME, on whatever lies there
//   wheel NAME ROWS          the mouse wheel over the centre of NAME in the next frame; ROWS
//                            positive scrolls towards the end of a list
//   expect flag I 0|1        expect consent I 0|1        expect scene NAME
//   expect active NAME 0|1   expect pos NAME X Y Z       expect text NAME "TEXT"
//   expect sounds N N ...    the sound numbers played since the last `expect sounds`, in order
//   expect store KEY VALUE   expect log "TEXT" (a line containing it, since the start)
//   expect url "URL"         (opened since the start)   expect quit
//   expect music PLAYER V    the volume music player PLAYER (its object's name) last reported
//   shot FILE.png            save the last drawn frame
//   mark TEXT                a `mark` event in the trace
//
// The command line sets what the device reports for a whole run, edge cases included: a safe
// area of width or height 0 (`--safe-area 0x2340`) and, offscreen, a device scale of 0 or
// below (`--dpi-scale 0`).
//
// A failed expectation ends the run with 1, a bad line or a command that cannot run with 2.
#include "tools/runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "backends/linux/data_folder.h"
#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/offscreen/offscreen.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/services/gfx.h"
#include "engine/services/store.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tools/script.h"
#include "tools/trace_file.h"

namespace vesk {

// A script's own stand-in for a registered flag array (use_flags).
namespace {
struct FlagEntry {
  std::string name;
  ScriptFlags flags;
};
}  // namespace

// ---- helpers ----

namespace {

std::string format_float(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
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
  // The one component of c.type on `o`, alive whether live or not.
  ScriptResult component_of(const Command& c, Object& o, Component*& out);

  Options options;
  TraceFile trace_file;
  std::unique_ptr<OffscreenEngine> offscreen;
  Engine* engine = nullptr;  // offscreen's; null while it is being assembled
  OffscreenDevice* device = nullptr;
  OffscreenAdNetwork* ads = nullptr;
  OffscreenVideoAds* video = nullptr;
  std::vector<FlagEntry> flag_overrides;
  double dt = 1.0 / 60;
  FrameInput input;
  bool back_next = false;
  int pause_next = 0;
  std::vector<PointerEvent> pointer_next;
  float wheel_next = 0;
  Vec2 wheel_at_next;

  // What expectations look at.
  std::vector<int> sounds;  // since the last `expect sounds`
  std::vector<std::string> logs;
  std::vector<std::string> urls;
  struct MusicVolume {
    std::string player;
    double volume = 0;
  };
  std::vector<MusicVolume> music;  // each player's last reported volume

  std::string file;
  std::string message;
};

// The trace file and listeners go in place before the engine is assembled, so that what its
// set-up logs is recorded too.
ScriptRunner::Impl::Impl(const Options& o, const std::string& content, std::unique_ptr<Store> store)
    : options(o) {
  set_trace(this);
  set_log_listener([this](LogLevel level, std::string_view text) { on_log(level, text); });
  sounds.reserve(64);
  if (!options.trace.empty() && !trace_file.open(options.trace))
    log_error("cannot write the trace file " + options.trace);
  dt = 1.0 / options.fps;

  if (!store) store = open_store(options.store.empty() ? default_store_path() : options.store);
  offscreen = make_offscreen_engine(options, content, std::move(store));
  engine = &offscreen->engine;
  device = offscreen->device;
  ads = offscreen->ads;
  video = offscreen->video;
}

ScriptRunner::Impl::~Impl() {
  // The world goes first and quietly: its teardown is not part of the replay.
  set_trace(nullptr);
  set_log_listener({});
  engine->world.reset();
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
  } else if (ev == "music") {
    const std::string_view* player = nullptr;
    const double* volume = nullptr;
    for (const TraceField& f : fields) {
      if (f.key == "player") player = std::get_if<std::string_view>(&f.value);
      if (f.key == "volume") volume = std::get_if<double>(&f.value);
    }
    if (player && volume) {
      auto m = std::find_if(music.begin(), music.end(),
                            [&](const MusicVolume& v) { return v.player == *player; });
      if (m == music.end()) m = music.insert(music.end(), {std::string(*player), 0});
      m->volume = *volume;
    }
  }
  if (!trace_file.writing()) return;
  World* w = engine ? engine->world.get() : nullptr;
  trace_file.write(w ? w->frame_count() : 0, w ? w->time() : 0.0, ev, fields);
}

void ScriptRunner::Impl::on_log(LogLevel level, std::string_view text) {
  logs.emplace_back(text);
  const char* name = level == LogLevel::Error     ? "error"
                     : level == LogLevel::Warning ? "warning"
                                                  : "info";
  emit("log", {{"level", name}, {"text", text}});
}

ScriptResult ScriptRunner::Impl::error(const Command& c, std::string_view what) {
  message = file + ":" + std::to_string(c.line) + ": " + shown_in_error(what);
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
  std::vector<Object*> found = engine->world->find_all(c.name);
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
      if (e.flags.usable()) out = &e.flags;
    }
  if (!overridden) out = find_script_flags(c.name);
  if (!out) return error(c, "the game registers no \"" + c.name + "\" flags");
  int n = out->size(*engine->world);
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
    input.pointer.swap(pointer_next);
    input.wheel = wheel_next;
    input.wheel_at = wheel_at_next;
    back_next = false;
    pause_next = 0;
    pointer_next.clear();
    wheel_next = 0;
    if (draw_last_ && i + 1 == n) engine->world->request_draw();
    engine->world->frame(input);
  }
}

ScriptResult ScriptRunner::Impl::tap(const Command& c) {
  Object* o = nullptr;
  if (ScriptResult r = resolve(c, o, false)) return r;
  if (!o->active()) return error(c, "cannot tap " + c.name + ": it is not active");
  if (!live_component<UiButton>(*o)) return error(c, c.name + " has no active button");
  Rect r = o->canvas_rect();
  Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
  World& w = *engine->world;
  std::string where = " at " + format_float(at.x) + " " + format_float(at.y);
  if (Component* m = w.modal(); m && m->live())
    return error(c, "cannot tap " + c.name + ": the open list of " + path_of(m->object()) +
                        " covers the screen");
  if (w.taps_covered())
    return error(c, "cannot tap " + c.name + ": the screen is dark (a fade), taps reach nothing");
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
  for (const auto& root : engine->world->roots()) for_each_object(*root, visit);
  if (found.empty()) return error(c, "no live " + c.name + " to call " + c.op->name + " on");
  if (found.size() > 1) {
    std::string list;
    for (size_t i = 0; i < found.size() && i < 5; ++i)
      list += (i ? ", " : "") + path_of(found[i]->object());
    return error(c, std::to_string(found.size()) + " live " + c.name + " components (" + list +
                        "); `call` needs exactly one");
  }
  c.op->fn(*found[0], c.has_value ? static_cast<float>(c.number) : 0, c.op->extra);
  return kScriptPassed;
}

ScriptResult ScriptRunner::Impl::component_of(const Command& c, Object& o, Component*& out) {
  out = nullptr;
  int n = 0;
  for (const auto& comp : o.components())
    if (comp->alive() && c.type->matches(*comp)) {
      out = comp.get();
      ++n;
    }
  if (n == 1) return kScriptPassed;
  out = nullptr;
  if (n == 0) return error(c, c.name + " has no " + c.type->name);
  return error(c, c.name + " has " + std::to_string(n) + " " + c.type->name + " components");
}

ScriptResult ScriptRunner::Impl::execute(const Command& c) {
  World& w = *engine->world;
  Object* o = nullptr;
  switch (c.verb) {
    case Verb::Frames:
      run_frames(c.integer);
      return kScriptPassed;
    case Verb::Wait: {
      // ceil(seconds * fps), forgiving the rounding of decimal seconds (0.1 s at 60 fps is 6).
      // Checked as a double first: a count past int64's range does not convert.
      const double n = std::max(0.0, std::ceil(c.number / dt - 1e-6));
      if (!(n <= static_cast<double>(kMaxFrames)))
        return error(c, "wait: " + shown_in_error(std::to_string(c.number)) +
                            " seconds is more frames than a run can play (at most " +
                            std::to_string(kMaxFrames) + ")");
      run_frames(static_cast<int64_t>(n));
      return kScriptPassed;
    }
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
      engine->store->set(c.name, c.integer);
      engine->store->commit();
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
    case Verb::Drag:
    case Verb::Touch:
    case Verb::Wheel: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      if (!o->active())
        return error(c, "cannot " + std::string(c.verb == Verb::Wheel ? "wheel" : "press") +
                            " on " + c.name + ": it is not active");
      Rect r = o->canvas_rect();
      Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
      if (c.verb == Verb::Touch) {
        const Vec2 p{at.x + c.pos.x, at.y + c.pos.y};
        pointer_next.push_back({PointerEvent::Kind::Down, p});
        pointer_next.push_back({PointerEvent::Kind::Up, p});
        return kScriptPassed;
      }
      if (c.verb == Verb::Wheel) {
        wheel_next += static_cast<float>(c.number);
        wheel_at_next = at;
        return kScriptPassed;
      }
      constexpr int kSteps = 8;
      pointer_next.push_back({PointerEvent::Kind::Down, at});
      for (int k = 1; k <= kSteps; ++k)
        pointer_next.push_back(
            {PointerEvent::Kind::Move, {at.x + c.pos.x * k / kSteps, at.y + c.pos.y * k / kSteps}});
      pointer_next.push_back({PointerEvent::Kind::Up, {at.x + c.pos.x, at.y + c.pos.y}});
      return kScriptPassed;
    }
    case Verb::Destroy: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      if (!c.type) {
        o->destroy();
        return kScriptPassed;
      }
      Component* comp = nullptr;
      if (ScriptResult r = component_of(c, *o, comp)) return r;
      comp->destroy();
      return kScriptPassed;
    }
    case Verb::Enable: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      Component* comp = nullptr;
      if (ScriptResult r = component_of(c, *o, comp)) return r;
      comp->set_enabled(c.on);
      return kScriptPassed;
    }
    case Verb::SetText: {
      if (ScriptResult r = resolve(c, o, false)) return r;
      UiLabel* l = o->get<UiLabel>();
      if (!l) return error(c, c.name + " has no label");
      l->set_text(c.text);
      return kScriptPassed;
    }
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
      int64_t v = engine->store->get(c.name);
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
    case Verb::ExpectMusic: {
      auto m = std::find_if(music.begin(), music.end(),
                            [&](const MusicVolume& v) { return v.player == c.name; });
      std::string what = "music " + c.name + " at volume " + format_float(c.number);
      if (m == music.end()) return fail(c, what, "no music player " + c.name + " so far");
      // A nan fails here: no volume is near it.
      if (std::fabs(m->volume - c.number) <= 1e-4) return kScriptPassed;
      return fail(c, what, format_float(m->volume));
    }
    case Verb::Shot: {
      Image img;
      if (w.frame_count() == 0 || !engine->gfx->read_screen(img))
        return error(c, "shot: no frame has been drawn yet");
      std::vector<uint8_t> png;
      if (!engine->gfx->encode_png(img, PngOptions{}, png) || !write_bytes(c.name, png))
        return error(c, "shot: cannot write " + c.name);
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
  if (!engine->world) {
    message = file + ": the engine has not started";
    return kScriptError;
  }
  // Read the whole script first, so a bad line fails before anything runs.
  std::vector<Command> commands;
  if (std::string err; !read_script(text, commands, err)) {
    message = file + ":" + err;
    return kScriptError;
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
  if (impl_->trace_file.failed()) return false;
  if (!impl_->engine->start(impl_->options.scene)) return false;
  impl_->engine->world->set_draw_all(impl_->options.draw_all);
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

Engine& ScriptRunner::engine() { return *impl_->engine; }

// ---- vesk --script FILE ----

int run_offscreen(const Options& o, const std::string& content) {
  std::ifstream in(o.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vesk: cannot read the script %s\n", o.script.c_str());
    return kScriptError;
  }
  // Read no further than a script may hold: /dev/zero never ends.
  std::string text;
  char block[64 * 1024];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      std::fprintf(stderr, "vesk: the script %s is larger than the %zu bytes a script may hold\n",
                   o.script.c_str(), kMaxScriptBytes);
      return kScriptError;
    }
  }
  ScriptRunner runner(o, content);
  if (!runner.start()) return kScriptError;
  ScriptResult r = runner.run(text, o.script);
  if (r != kScriptPassed) std::fprintf(stderr, "%s\n", runner.message().c_str());
  return r;
}

}  // namespace vesk
