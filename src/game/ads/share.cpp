/*
 * Captures the screen and shares it in stages, so the menu is out of the picture first. GoShare
 * starts the slide and schedules SSS, which starts the coroutine that reads, encodes, writes and
 * shares in that order. A step that fails ends the coroutine through fail, which logs the reason
 * and raises the notice if one is bound.
 */
#include "game/ads/share.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"
#include "engine/services/share.h"
#include "engine/world.h"
#include "game/settings/links.h"

namespace vesk {

VESK_TYPE(Share, VESK_OP(GoShare), VESK_OP(SSS), VESK_OP(HideShareFailed), VESK_FIELD(Menuwindow),
          VESK_FIELD(ShareFailed))

namespace {
constexpr Vec3 kMenuClosed{3000, 0, 0};
constexpr float kSlideSeconds = 0.8f;
// Must stay longer than kSlideSeconds: 1 - 0.8 leaves 0.2 s between the end of the slide and the
// capture.
constexpr float kCaptureDelay = 1;
}  // namespace

void Share::GoShare() {
  if (Object* menu = Menuwindow.get()) world().slide(*menu, kMenuClosed, kSlideSeconds);
  invoke("SSS", kCaptureDelay);
}

void Share::SSS() { start_routine(TakeSSAndShare()); }

void Share::HideShareFailed() {
  if (Object* notice = ShareFailed.get()) notice->set_active(false);
}

void Share::fail(const std::string& why) {
  log_error("cannot share: " + why);
  if (Object* notice = ShareFailed.get()) {
    notice->set_active(true);
    invoke("HideShareFailed", kNoticeSeconds);
  }
}

Routine Share::TakeSSAndShare() {
  // Waits until the frame is drawn; read earlier, the picture could be incomplete.
  co_await end_of_frame();
  Gfx* gfx = services().gfx;
  Device* device = services().device;
  ShareSheet* sheet = services().share;
  if (!gfx || !device || !sheet) {
    fail("no screen, device or share sheet here");
    co_return;
  }
  const std::string folder = device->cache_folder();
  // An empty folder would make the path "/shared img.png", at the file system's root.
  if (folder.empty()) {
    fail("there is no cache folder to put the picture in");
    co_return;
  }
  // The whole drawn frame, as wide and high as the screen; it lives only for this frame.
  Image screen;
  if (!gfx->read_screen(screen)) {
    fail("the screen could not be read");
    co_return;
  }
  std::vector<uint8_t> png;
  if (!gfx->encode_png(screen, kPngFastRgb, png)) {
    fail("the screen picture could not be encoded");
    co_return;
  }
  // The PNG holds its own bytes, so the raw pixels can go before the write.
  screen = Image{};
  std::string path = folder + "/" + std::string(kFileName);
  // An older picture must not go out in place of this one.
  if (!device->write_file(path, png)) {
    fail(path + " could not be written");
    co_return;
  }
  sheet->share_file(path, kSubject, kLinkStorePage);
}

}  // namespace vesk
