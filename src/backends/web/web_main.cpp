// The web backend's program: the game in a browser page. The SDL window is the page's canvas;
// the browser calls step() once an animation frame (emscripten_set_main_loop_arg), and each
// step is one iteration of the same SDL window loop the desktop runs. One thread: the page is
// served without cross-origin isolation, so the engine starts no worker.
#include <SDL.h>
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "backends/common/ads_house.h"
#include "backends/common/basic_device.h"
#include "backends/sdl/audio_sdl.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/window_sdl.h"
#include "backends/web/device_web.h"
#include "backends/web/first_frame_web.h"
#include "backends/web/flags_web.h"
#include "backends/web/share_web.h"
#include "backends/web/store_web.h"
#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Where the data package puts things (CMakeLists.txt packs them). The fonts, cut down to the
// game's characters, sit where the SDL renderer looks for the desktop's.
constexpr const char* kContent = "/content";
constexpr const char* kFlagIndex = "/flags.txt";

// clang-format off
EM_JS(void, web_first_frame, (), {
  performance.mark("vesk-first-frame");
  Module.veskFirstFrame = performance.now();
  if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, web_quit_page, (), {
  Module.veskBack.disarm();
  if (Module.onQuit) Module.onQuit();
});
EM_JS(int, web_take_back, (), { return Module.veskBack.take(); });
EM_JS(void, web_arm_back, (), { Module.veskBack.arm(); });
EM_JS(double, web_now, (), { return performance.now(); });
#ifdef VESK_WEB_TEST_HOOKS
// The test page's address may say ?ads=off (the browser test compares screens without banners).
EM_JS(int, web_ads_off, (), {
  return (typeof location !== "undefined" &&
          new URLSearchParams(location.search).get("ads") === "off") ? 1 : 0;
});
#endif
// What the notch and the rounded corners cover, top, right, bottom, left in CSS pixels (the
// loader reads env(safe-area-inset-*)); zero without a loader.
EM_JS(double, web_safe_inset, (int side), {
  var a = Module.veskSafeArea ? Module.veskSafeArea() : null;
  return a ? a[side] : 0;
});
// clang-format on

struct Page {
  SDL_Window* window = nullptr;
  Engine engine;
  OnDemandFlagsGfx* gfx = nullptr;
  FirstFrameGfx* first_frame_gfx = nullptr;
  std::unique_ptr<SdlWindowLoop> loop;
  bool first = true;
  bool done = false;
  bool hidden = false;  // the page is out of sight: the loop pauses as for a minimised window
  bool told_hidden = false;
  // What the page reports of itself (vesk_web_probe): frames run and time spent in them.
  long frames = 0;
  double step_ms = 0;
  std::string startup;  // "phase":ms since the page's start, for the figures
  std::string probe;
};

std::unique_ptr<Page> the_page;  // lives as long as the page

// The screen less what the notch and the rounded corners cover, in device pixels.
Rect safe_area_of(Vec2 px) {
  const float scale = static_cast<float>(emscripten_get_device_pixel_ratio());
  const float top = static_cast<float>(web_safe_inset(0)) * scale;
  const float right = static_cast<float>(web_safe_inset(1)) * scale;
  const float bottom = static_cast<float>(web_safe_inset(2)) * scale;
  const float left = static_cast<float>(web_safe_inset(3)) * scale;
  return Rect{left, top, std::max(0.f, px.x - left - right), std::max(0.f, px.y - top - bottom)};
}

void press_back_key() {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  ev.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&ev);
}

void step(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  if (page.done) return;
  if (page.hidden != page.told_hidden) {
    // The window loop pauses on a minimise and goes on when shown (SDL reports the page shown).
    page.told_hidden = page.hidden;
    if (page.hidden) {
      SDL_Event ev{};
      ev.type = SDL_WINDOWEVENT;
      ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
      ev.window.windowID = SDL_GetWindowID(page.window);
      SDL_PushEvent(&ev);
    }
  }
  for (int n = web_take_back(); n > 0; --n) press_back_key();
  // A flag that arrived changes the screen though the game drew nothing new.
  if (page.gfx->take_arrivals()) page.engine.world->request_draw();
  // The first frame drew stand-ins; the next draws the pictures' own rasters.
  if (page.first_frame_gfx->take_redraw()) page.engine.world->request_draw();
  double start = web_now();
  bool go = page.loop->step();
  page.step_ms += web_now() - start;
  ++page.frames;
  if (page.first) {
    page.first = false;
    page.startup += ",\"firstFrame\":" + std::to_string(web_now());
    web_first_frame();
    // The splash draws no flag; the consent screen, seconds later, is the first that does.
    OnDemandFlagsGfx::make_stand_ins(kFlagIndex);
  }
  if (!go) {
    // Quit: the page stays, with the game gone and a word of thanks in its place.
    page.done = true;
    emscripten_cancel_main_loop();
    web_quit_page();
  }
}

#ifdef VESK_WEB_TEST_HOOKS
std::string safe_area_json(Page& page) {
  Rect r = page.engine.device ? page.engine.device->safe_area() : Rect{};
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
         std::to_string(r.h);
}

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
#endif

}  // namespace

}  // namespace vesk

// The page's first touch, click or key: the sound device opens in the browser's handler of it,
// where the browser lets sound start. 1 once it is open or cannot be; 0 before main has run.
extern "C" EMSCRIPTEN_KEEPALIVE int vesk_web_open_audio() {
  vesk::Page* page = vesk::the_page.get();
  if (!page || !page->engine.audio) return 0;
  vesk::open_sdl_audio_device(*page->engine.audio);
  return 1;
}

#ifdef VESK_WEB_TEST_HOOKS
// What the page's tests and figures read: the scene, frames run and their time, flags still
// on their way, and where an active object is on the screen (pixels of the canvas), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vesk_web_probe(const char* object_name) {
  using namespace vesk;
  Page* page = the_page.get();
  if (!page || !page->engine.world) return "{}";
  World& w = *page->engine.world;
  std::string& out = page->probe;
  out = "{\"scene\":" + json_string(w.scene_name()) +
        ",\"frames\":" + std::to_string(page->frames) +
        ",\"stepMs\":" + std::to_string(page->step_ms) +
        ",\"flagsInFlight\":" + std::to_string(page->gfx->flags_in_flight()) +
        ",\"writingBack\":" + (IdbStore::writing_back() ? "true" : "false") +
        ",\"writeBacks\":" + std::to_string(IdbStore::write_backs()) +
        ",\"quit\":" + (page->done ? "true" : "false") +
        ",\"worldFrames\":" + std::to_string(w.frame_count()) +
        ",\"heapInUse\":" + std::to_string(mallinfo().uordblks) +
        ",\"cachedBytes\":" + std::to_string(gfx_cached_bytes(page->first_frame_gfx->inner())) +
        ",\"safeArea\":[" + safe_area_json(*page) + "],\"startup\":{" +
        page->startup.substr(page->startup.empty() ? 0 : 1) + "}";
  if (object_name && *object_name) {
    if (Object* o = w.find_active(object_name)) {
      Rect r = o->canvas_rect();
      Vec2 a = page->gfx->canvas_to_screen({r.x, r.y});
      Vec2 b = page->gfx->canvas_to_screen({r.x + r.w, r.y + r.h});
      out += ",\"rect\":[" + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
             std::to_string(b.x - a.x) + "," + std::to_string(b.y - a.y) + "]";
    }
  }
  out += "}";
  return out.c_str();
}

// A stored value by key, for the browser test's check that a save came back.
extern "C" EMSCRIPTEN_KEEPALIVE double vesk_web_store(const char* key) {
  vesk::Page* page = vesk::the_page.get();
  if (!page || !page->engine.store || !key) return -1;
  return static_cast<double>(page->engine.store->get(key));
}
#endif

// The page is being hidden or left: whatever the game set and has not committed goes to the
// store now, and from there to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_web_flush() {
  vesk::Page* page = vesk::the_page.get();
  if (!page || !page->engine.store) return;
  if (page->engine.store->has_pending()) page->engine.store->commit();
}

// The page hidden (1) or in sight again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_web_hidden(int hidden) {
  vesk::Page* page = vesk::the_page.get();
  if (page) page->hidden = hidden != 0;
}

int main() {
  using namespace vesk;
  double t_main = web_now();
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // A touch is one finger event: SDL's touch handler stops the browser's mouse events after it,
  // and the window loop skips the mouse events SDL makes of it.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vesk: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  // The page sizes the canvas (CSS); SDL follows it, in device pixels.
  SDL_Window* window = SDL_CreateWindow("vesk", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        412, 915, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "vesk: cannot make the canvas: %s\n", SDL_GetError());
    return 1;
  }
  the_page = std::make_unique<Page>();
  Page* page = the_page.get();
  page->window = window;
  auto mark = [page](const char* phase) {
    page->startup += std::string(",\"") + phase + "\":" + std::to_string(web_now());
  };
  page->startup = ",\"main\":" + std::to_string(t_main);
  mark("window");
  Engine& e = page->engine;

  std::unique_ptr<Gfx> sdl_gfx = make_window_gfx(window, kContent);
  if (!sdl_gfx) return 1;
  mark("renderer");
  auto first_frame = std::make_unique<FirstFrameGfx>(std::move(sdl_gfx));
  page->first_frame_gfx = first_frame.get();
  auto gfx = std::make_unique<OnDemandFlagsGfx>(std::move(first_frame), "flags/");
  page->gfx = gfx.get();
  e.gfx = std::move(gfx);
  // The sound device opens at the first touch (vesk_web_open_audio): a page cannot sound
  // before one, and opening it here would hold back the first frame.
  e.audio = make_sdl_audio(kContent, false);
  mark("audio");
  e.store = open_web_store();
  mark("store");

  Options o;
  o.platform = RuntimePlatform::Android;  // the browser's back is the back key
  o.cache = "/tmp/vesk-cache";
  DeviceOptions dopt = device_options(o);
  Vec2 px = e.gfx->screen_size();
  dopt.screen = px;
  float scale = static_cast<float>(emscripten_get_device_pixel_ratio());
  {
    const float top = static_cast<float>(web_safe_inset(0)) * scale;
    const float right = static_cast<float>(web_safe_inset(1)) * scale;
    const float bottom = static_cast<float>(web_safe_inset(2)) * scale;
    const float left = static_cast<float>(web_safe_inset(3)) * scale;
    dopt.safe_area =
        Rect{left, top, std::max(0.f, px.x - left - right), std::max(0.f, px.y - top - bottom)};
  }
  dopt.dpi_scale = scale;
  auto device = std::make_unique<WebDevice>(dopt);
  BasicDevice* basic = device.get();
  e.device = std::move(device);

  // The house network: the game's own promotional pictures, as on the desktop.
  HouseAdOptions house;
#ifdef VESK_WEB_TEST_HOOKS
  house.fill = web_ads_off() == 0;
#else
  house.fill = true;
#endif
  house.device_scale = scale;
  const HouseAds house_ads = install_house_ads(e, house);
  e.share = std::make_unique<WebShareSheet>();
  e.scenes = std::make_unique<SceneLibrary>(kContent, e.gfx.get(), e.audio.get());
  if (!e.start(o.scene)) return 2;
  mark("scene");
  house_ads.put_on_screen(*e.world);
  page->loop = std::make_unique<SdlWindowLoop>(e, window, o.platform, basic);
  page->loop->set_safe_area(safe_area_of);
  web_arm_back();
  // 0 fps: the browser's animation frames; main returns and the page keeps running.
  emscripten_set_main_loop_arg(step, page, 0, false);
  return 0;
}
