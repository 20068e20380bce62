// The desktop's house ads: requests come in after their delay, banners sit in the safe area at
// their adaptive size, and a full-screen ad takes every tap until its close control is hit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/common/ads_house.h"
#include "backends/offscreen/device_offscreen.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::RecordingGfx;
using test::ScopedEnv;

// Counts the taps that reach the game under the ads.
class HouseTapProbe : public Component {
 public:
  VESK_COMPONENT(HouseTapProbe)
  int taps = 0;
  // Lets the probe receive taps, so a count that stays put means that something above it took the
  // tap.
  bool catches_taps() const override { return true; }
  bool on_tap() override {
    ++taps;
    return true;
  }
};
VESK_TYPE(HouseTapProbe)

struct House {
  // The default safe area runs from y 100 to 2240 on the recording graphics' 1080 by 2340 screen,
  // leaving 100 pixels free at both ends. Both ad services get the same graphics, device and
  // options.
  explicit House(HouseAdOptions o = {}, Rect safe = {0, 100, 1080, 2140}) {
    DeviceOptions d;
    d.safe_area = safe;
    device = make_offscreen_device(d);
    ads = std::make_unique<HouseAdNetwork>(gfx, *device, o);
    video = std::make_unique<HouseVideoAds>(gfx, *device, o);
  }
  // Time moves before the pumps, so a delay that runs out in this step is also answered in it.
  // Tests that need to see the gap between the two call advance and pump themselves.
  void run(double seconds) {
    ads->advance(seconds);
    video->advance(seconds);
    ads->pump();
    video->pump();
  }
  Vec2 centre(Rect r) const { return {r.x + r.w / 2, r.y + r.h / 2}; }
  // Members are destroyed in reverse order, so both ad services go before the graphics and the
  // device they were given.
  RecordingGfx gfx;
  std::unique_ptr<OffscreenDevice> device;
  std::unique_ptr<HouseAdNetwork> ads;
  std::unique_ptr<HouseVideoAds> video;
};

TEST(HouseAds, ARequestComesInAfterItsDelayAtAPump) {
  House h(HouseAdOptions{.load_seconds = 1});
  Interstitial i = h.ads->create_interstitial("unit");
  h.ads->load_interstitial(i, {});
  h.run(0.5);
  EXPECT_FALSE(h.ads->interstitial_loaded(i));
  // Together with the earlier half second this makes exactly 1, the whole delay; both halves are
  // exact in binary, so no rounding can leave it short.
  h.ads->advance(0.5);
  EXPECT_FALSE(h.ads->interstitial_loaded(i));  // answers wait for the frame's pump
  h.ads->pump();
  EXPECT_TRUE(h.ads->interstitial_loaded(i));
}

TEST(HouseAds, SwitchedOffNothingEverLoads) {
  House h(HouseAdOptions{.fill = false});
  Interstitial i = h.ads->create_interstitial("unit");
  Banner b = h.ads->create_banner("unit", h.ads->adaptive_banner_size(411), BannerPosition::Top);
  h.ads->load_interstitial(i, {});
  h.ads->load_banner(b, {});
  h.video->initialize("game", false);
  // Other tests here have their ads after 2 seconds with the default delay, so 100 rules out a
  // load that is merely late.
  h.run(100);
  EXPECT_FALSE(h.ads->interstitial_loaded(i));
  // A width of 0 is how a banner that is not on screen reads, whether it is unloaded, hidden or
  // destroyed.
  EXPECT_EQ(h.ads->banner_rect(b).w, 0);
  EXPECT_FALSE(h.video->ready());
  h.ads->show_interstitial(i);
  EXPECT_FALSE(h.ads->covering());
}

TEST(HouseAds, InitialisationReportsAReadyAdapterAtThePump) {
  House h;
  int ready = 0, calls = 0;
  h.ads->initialize([&](std::span<const AdapterStatus> adapters) {
    ++calls;
    for (const AdapterStatus& a : adapters) ready += a.state == 1;
  });
  EXPECT_EQ(calls, 0);
  h.ads->pump();
  // The second pump shows that the callback is answered once and then dropped.
  h.ads->pump();
  EXPECT_EQ(calls, 1);
  EXPECT_GE(ready, 1);
}

TEST(HouseAds, BannersSitInTheSafeAreaAtTheirAdaptiveSize) {
  const Rect safe{0, 100, 1080, 2140};
  House h(HouseAdOptions{.device_scale = 2.625f}, safe);
  AdSize size = h.ads->adaptive_banner_size(411);
  // The pixel sums below assume this width.
  ASSERT_EQ(size.w, 411);
  Banner top = h.ads->create_banner("a", size, BannerPosition::Top);
  Banner bottom = h.ads->create_banner("b", size, BannerPosition::Bottom);
  h.ads->load_banner(top, {});
  h.ads->load_banner(bottom, {});
  EXPECT_EQ(h.ads->banner_rect(top).w, 0);  // not loaded yet: not on screen
  h.run(2);
  // The size is scaled to pixels: 411 * 2.625 = 1078.875 wide and 50 * 2.625 = 131.25 high. On a
  // 1080 wide safe area that leaves x at 0.5625.
  const float w = 411 * 2.625f, hgt = 50 * 2.625f;
  for (Banner b : {top, bottom}) {
    Rect r = h.ads->banner_rect(b);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, hgt);
    EXPECT_FLOAT_EQ(r.x, (1080 - w) / 2);
  }
  EXPECT_FLOAT_EQ(h.ads->banner_rect(top).y, safe.y);
  // The lower edge meets the end of the safe area, not of the screen: 100 + 2140 - 131.25 =
  // 2108.75.
  EXPECT_FLOAT_EQ(h.ads->banner_rect(bottom).y, safe.y + safe.h - hgt);

  h.ads->hide_banner(top);
  EXPECT_EQ(h.ads->banner_rect(top).w, 0);
  h.ads->show_banner(top);
  EXPECT_GT(h.ads->banner_rect(top).w, 0);
  h.ads->destroy_banner(top);
  h.ads->show_banner(top);
  EXPECT_EQ(h.ads->banner_rect(top).w, 0);
}

TEST(HouseAds, AnInterstitialCoversUntilItsCloseControlIsTapped) {
  House h;
  Interstitial i = h.ads->create_interstitial("unit");
  int closed = 0;
  h.ads->on_interstitial_closed(i, [&] { ++closed; });
  h.ads->show_interstitial(i);  // not loaded: nothing on screen, and that show is over
  EXPECT_FALSE(h.ads->covering());
  h.ads->load_interstitial(i, {});
  // This run both brings the load in and delivers the closed event owed by the failed show above.
  // The counter is then reset so that the real show is counted alone.
  h.run(2);
  EXPECT_EQ(closed, 1);
  closed = 0;
  h.ads->show_interstitial(i);
  ASSERT_TRUE(h.ads->covering());
  EXPECT_FALSE(h.ads->interstitial_loaded(i));  // shown once

  Rect close = h.ads->close_rect();
  Rect safe = h.device->safe_area();
  // The control must lie clear of the safe area's left, top and right edges, or a player might be
  // unable to reach it and the ad could not be closed.
  EXPECT_GE(close.x, safe.x);
  EXPECT_GE(close.y, safe.y);
  EXPECT_LE(close.x + close.w, safe.x + safe.w);
  // The middle of the 1080 by 2340 screen misses the close control: tap returns false and the ad
  // stays up.
  EXPECT_FALSE(h.ads->tap({540, 1170}));
  EXPECT_TRUE(h.ads->covering());
  EXPECT_TRUE(h.ads->tap(h.centre(close)));
  EXPECT_FALSE(h.ads->covering());
  EXPECT_EQ(closed, 0);  // the closed event comes with the frame's pump
  h.ads->pump();
  EXPECT_EQ(closed, 1);
  h.ads->pump();
  EXPECT_EQ(closed, 1);
}

TEST(HouseAds, AVideoPlaysUntilClosedAndTheNextLoadsMeanwhile) {
  House h(HouseAdOptions{.load_seconds = 1});
  h.video->initialize("game", true);
  h.run(0.5);
  EXPECT_FALSE(h.video->ready());
  h.run(0.5);
  ASSERT_TRUE(h.video->ready());
  h.video->show();
  EXPECT_TRUE(h.video->playing());
  EXPECT_FALSE(h.video->ready());
  // The extra second equals load_seconds, so the time covers the next video's delay as well as the
  // whole clip.
  h.run(HouseVideoAds::kClipSeconds + 1);  // the clip ends on its end card, still up
  EXPECT_TRUE(h.video->playing());
  EXPECT_TRUE(h.video->ready());
  EXPECT_FALSE(h.video->tap({540, 1170}));
  EXPECT_TRUE(h.video->tap(h.centre(h.video->close_rect())));
  EXPECT_FALSE(h.video->playing());
}

TEST(HouseAds, OnScreenTheyTakeEveryTapWhileAFullScreenAdIsUp) {
  House h(HouseAdOptions{.load_seconds = 0.5});
  World w{Services{
      .gfx = &h.gfx, .device = h.device.get(), .ads = h.ads.get(), .video_ads = h.video.get()}};
  Object& game = w.create_object("Game");
  // The probe fills the whole canvas, so a tap at any point on it would reach the probe if no ad
  // were in the way.
  game.set_size({kCanvasWidth, kCanvasHeight});
  HouseTapProbe& probe = game.add<HouseTapProbe>();
  // From here the world's frames advance and pump both services; this test never calls run.
  show_house_ads(w, h.ads.get(), h.video.get());

  Banner b = h.ads->create_banner("b", h.ads->adaptive_banner_size(1080), BannerPosition::Top);
  Interstitial i = h.ads->create_interstitial("i");
  h.ads->load_banner(b, {});
  h.ads->load_interstitial(i, {});
  FrameInput in;
  int frames = 0;  // the world's clock drives the delay
  // The limit of 120 frames makes a load that never arrives fail the ASSERT below instead of
  // looping forever.
  for (; frames < 120 && !h.ads->interstitial_loaded(i); ++frames) w.frame(in);
  ASSERT_TRUE(h.ads->interstitial_loaded(i));
  EXPECT_GE(frames * in.dt, 0.5);
  // Up to three frames of slack are allowed for the order in which a frame advances, pumps and is
  // counted.
  EXPECT_LE(frames * in.dt, 0.5 + 3 * in.dt);
  Rect banner = h.ads->banner_rect(b);
  ASSERT_GT(banner.w, 0);
  bool drawn = false;
  // The banner is recognised in the last drawn frame by its place and size, since its picture
  // handle is not known here.
  for (const RecordingGfx::Overlay& o : h.gfx.frames.back())
    drawn = drawn || (o.rect.y == banner.y && o.rect.w == banner.w && o.rect.h == banner.h);
  EXPECT_TRUE(drawn);

  h.ads->show_interstitial(i);
  // The ad becomes the world's modal in a frame, so one has to run between the show and the check.
  w.frame(in);
  EXPECT_EQ(w.modal(), w.find_active("HouseAds")->components()[0].get());
  w.tap({540, 960});
  EXPECT_EQ(probe.taps, 0);
  // The world takes taps in canvas units while close_rect is in screen pixels, hence the
  // conversion. Taps given straight to the ad service in the other tests need none.
  w.tap(h.gfx.screen_to_canvas(h.centre(h.ads->close_rect())));
  EXPECT_FALSE(h.ads->covering());
  // The ad stops covering at the tap, but the modal is let go only by a frame. Without this one
  // the next tap might still be swallowed.
  w.frame(in);
  EXPECT_EQ(w.modal(), nullptr);
  w.tap({540, 960});
  EXPECT_EQ(probe.taps, 1);

  h.video->initialize("game", false);
  while (!h.video->ready()) w.frame(in);
  h.video->show();
  // The video follows the same course: a frame after the show before taps are blocked, and another
  // after the close before the probe hears them again.
  w.frame(in);
  w.tap({540, 960});
  EXPECT_EQ(probe.taps, 1);
  w.tap(h.gfx.screen_to_canvas(h.centre(h.video->close_rect())));
  EXPECT_FALSE(h.video->playing());
  w.frame(in);
  w.tap({540, 960});
  EXPECT_EQ(probe.taps, 2);
}

TEST(HouseAds, KeptAcrossSceneLoads) {
  test::LogRecorder quiet;
  House h;
  // The world has no scene library, and the services reach it only through show_house_ads, so the
  // object made there is what must outlive the clearing.
  World w{Services{.gfx = &h.gfx, .device = h.device.get()}};
  show_house_ads(w, h.ads.get(), h.video.get());
  w.load_scene_now("anything");  // no library: the load fails, the scene is cleared anyway
  EXPECT_NE(w.find_active("HouseAds"), nullptr);
}

TEST(HouseAds, TheEnvironmentSwitchesThemOff) {
  struct Case {
    const char* value;
    bool wanted;
  };
  // An unset variable leaves the ads on; of the values tried, off and 0 switch them off.
  for (const Case& c :
       {Case{nullptr, true}, Case{"off", false}, Case{"0", false}, Case{"on", true}}) {
    ScopedEnv env("VESK_HOUSE_ADS", c.value);
    EXPECT_EQ(house_ads_wanted(), c.wanted) << (c.value ? c.value : "unset");
  }
}

}  // namespace
}  // namespace vesk
