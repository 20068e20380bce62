// The offscreen ad services the runner and the tests stand on: answers only at the next pump,
// dead handles ignored, and every call the game makes in the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/offscreen/ads_offscreen.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

using test::TraceRecorder;

// The single extra shows up in load traces as extras={"npa":"1"}, while the empty request below it
// gives extras={}.
const AdRequest kNonPersonalised{{{"npa", "1"}}};
const AdRequest kOrdinary{};

// GoogleTest builds a new fixture for each test, so every test starts with an empty trace and a
// network whose ids begin at 0. The expected lines rely on that when they spell out id=0.
class OffscreenAdsTest : public ::testing::Test {
 protected:
  // The scale is only read back. Banner sizes in the trace stay unscaled, such as w=411 h=50.
  OffscreenAdNetwork ads{2.625f};
  TraceRecorder trace;
};

TEST_F(OffscreenAdsTest, InitialisationIsAnsweredInPumpOnce) {
  std::vector<std::string> adapters;
  int calls = 0;
  ads.initialize([&](std::span<const AdapterStatus> status) {
    ++calls;
    // The names are copied into strings because the span is only a view, and the checks below run
    // after the callback has returned.
    for (const AdapterStatus& a : status)
      adapters.push_back(a.name + ":" + std::to_string(a.state));
  });
  EXPECT_EQ(calls, 0);
  ads.pump();
  EXPECT_EQ(calls, 1);
  // An ASSERT, since the lines below index the first three entries.
  ASSERT_EQ(adapters.size(), 3u);
  // Ready, not ready and a state the game does not know, so every branch gets exercised.
  EXPECT_EQ(adapters[0], OffscreenAdNetwork::fake_adapters()[0].name + ":1");
  EXPECT_EQ(adapters[1], OffscreenAdNetwork::fake_adapters()[1].name + ":0");
  EXPECT_EQ(adapters[2], OffscreenAdNetwork::fake_adapters()[2].name + ":2");
  // The callback is one-shot: a second pump must not report the same adapters again.
  ads.pump();
  EXPECT_EQ(calls, 1);
  // Only the request is traced; delivering the answer in the pump adds no line.
  EXPECT_EQ(trace.lines, std::vector<std::string>{"ad op=init"});
}

TEST_F(OffscreenAdsTest, InterstitialLifeCycle) {
  Interstitial i = ads.create_interstitial("unit-op");
  int closed = 0;
  ads.on_interstitial_closed(i, [&] { ++closed; });
  ads.load_interstitial(i, kNonPersonalised);
  EXPECT_FALSE(ads.interstitial_loaded(i));
  ads.pump();
  EXPECT_TRUE(ads.interstitial_loaded(i));
  ads.show_interstitial(i);
  EXPECT_EQ(ads.shown_interstitial(), i);
  EXPECT_FALSE(ads.interstitial_loaded(i));  // shown once, then used up
  // The result tells whether an interstitial was on screen to close, so the repeat on the next
  // line gets false and must not queue a second closed event.
  EXPECT_TRUE(ads.close_interstitial());
  EXPECT_FALSE(ads.close_interstitial());
  EXPECT_EQ(closed, 0);  // the closed event waits for the frame
  ads.pump();
  EXPECT_EQ(closed, 1);
  ads.pump();
  EXPECT_EQ(closed, 1);
  // Units nobody named go by their identifier.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "ad op=create placement=unit-op kind=interstitial id=0 unit=unit-op",
                             "ad op=load placement=unit-op id=0 extras={\"npa\":\"1\"}",
                             "ad op=show placement=unit-op id=0 shown=true",
                             "ad op=closed placement=unit-op id=0",
                         }));
}

TEST_F(OffscreenAdsTest, TracesNameUnitsByPlacement) {
  // The name is registered through a free function, not through this network, so it is not tied to
  // the fixture. The unit string is used by no other test here, which keeps their placements equal
  // to their identifiers.
  name_ad_unit("unit-test-named", "opening");
  Interstitial i = ads.create_interstitial("unit-test-named");
  ads.load_interstitial(i, kOrdinary);
  // No pump has run: creating and loading are traced at the call, not when the load comes in.
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{
                "ad op=create placement=opening kind=interstitial id=0 unit=unit-test-named",
                "ad op=load placement=opening id=0 extras={}",
            }));
}

TEST(AdExtrasJson, EscapesWhatJsonCannotHoldBare) {
  EXPECT_EQ(ad_extras_json({}), "{}");
  // The quote and the backslash each gain a backslash, and the real newline becomes the two
  // characters \n. The extras keep the order they were given in.
  EXPECT_EQ(ad_extras_json({{{"npa", "1"}, {"k\"ey", "a\\b\n"}}}),
            "{\"npa\":\"1\",\"k\\\"ey\":\"a\\\\b\\n\"}");
}

// The return placement's pattern: on close, throw the interstitial away and request another.
TEST_F(OffscreenAdsTest, ClosedHandlerMayReplaceItsInterstitial) {
  Interstitial current;
  // A std::function rather than a plain lambda, because the handler has to call request again by
  // name. It captures the locals by reference, so no pump may run after this test body ends.
  std::function<void()> request = [&] {
    // On the first call the handle is still default-made and names nothing. Later this runs inside
    // the closed handler of the very interstitial being destroyed, so the network must cope with
    // losing an entry while its handler is running.
    ads.destroy_interstitial(current);
    current = ads.create_interstitial("unit-bg");
    ads.on_interstitial_closed(current, [&] { request(); });
    ads.load_interstitial(current, kOrdinary);
  };
  request();
  ads.pump();
  ads.show_interstitial(current);
  Interstitial first = current;
  ads.close_interstitial();
  // This pump delivers the closed event, and the handler destroys the old interstitial, creates
  // its successor and requests a load, all before the pump returns.
  ads.pump();
  EXPECT_NE(current, first);
  EXPECT_FALSE(ads.interstitial_loaded(first));
  EXPECT_FALSE(ads.interstitial_loaded(current));  // requested within this pump: next frame
  ads.pump();
  EXPECT_TRUE(ads.interstitial_loaded(current));
}

TEST_F(OffscreenAdsTest, DestroyedAdsHearNothingMore) {
  Interstitial i = ads.create_interstitial("unit");
  int closed = 0;
  ads.on_interstitial_closed(i, [&] { ++closed; });
  ads.load_interstitial(i, kOrdinary);
  ads.destroy_interstitial(i);
  Interstitial j = ads.create_interstitial("unit");
  ads.load_interstitial(j, kOrdinary);
  ads.destroy_interstitial(j);
  // Drops the create, load and destroy lines, so that whatever is left after the pump was caused
  // by the pump itself.
  trace.lines.clear();
  ads.pump();
  // Destroying an interstitial that was never shown owes no closed event; only its pending load is
  // dropped.
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(ads.interstitial_loaded(j));
  EXPECT_TRUE(trace.lines.empty());
  ads.show_interstitial(i);  // a dead handle does nothing, not even a trace
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_EQ(ads.interstitial_request(i), nullptr);
}

TEST_F(OffscreenAdsTest, FailModeLoadsNothing) {
  ads.set_fail_loads(true);
  Interstitial i = ads.create_interstitial("unit");
  Banner b = ads.create_banner("unit-header", ads.adaptive_banner_size(411), BannerPosition::Top);
  ads.load_interstitial(i, kOrdinary);
  ads.load_banner(b, kOrdinary);
  ads.pump();
  EXPECT_FALSE(ads.interstitial_loaded(i));
  EXPECT_FALSE(ads.banner_visible(b));
  trace.lines.clear();
  // A live but unloaded interstitial still traces its show, with shown=false. A destroyed handle
  // leaves no line at all.
  ads.show_interstitial(i);
  EXPECT_FALSE(ads.shown_interstitial());
  EXPECT_EQ(trace.lines, std::vector<std::string>{"ad op=show placement=unit id=0 shown=false"});
  ads.set_fail_loads(false);
  // The failed request is not revived by switching fail mode off; the same handle has to be loaded
  // again.
  ads.load_interstitial(i, kOrdinary);
  ads.pump();
  EXPECT_TRUE(ads.interstitial_loaded(i));
}

TEST_F(OffscreenAdsTest, BannerShowsItselfOnceLoaded) {
  EXPECT_FLOAT_EQ(ads.device_scale(), 2.625f);
  Banner b =
      ads.create_banner("unit-footer", ads.adaptive_banner_size(411), BannerPosition::Bottom);
  ads.load_banner(b, kNonPersonalised);
  EXPECT_FALSE(ads.banner_visible(b));
  ads.pump();
  EXPECT_TRUE(ads.banner_visible(b));
  // The request stays readable after the load has come in, and the ASSERT guards the dereference
  // below.
  ASSERT_NE(ads.banner_request(b), nullptr);
  EXPECT_EQ(ads.banner_request(b)->extras.size(), 1u);
  ads.hide_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  // Hiding keeps the loaded ad, so showing it again needs neither a new request nor a pump.
  ads.show_banner(b);
  EXPECT_TRUE(ads.banner_visible(b));
  ads.destroy_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  ads.show_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  // The one show line comes from show_banner after the hide. The banner's first appearance in the
  // pump is not traced, and neither is the show after the destroy.
  EXPECT_EQ(
      trace.lines,
      (std::vector<std::string>{
          "ad op=create placement=unit-footer kind=banner id=0 unit=unit-footer position=bottom "
          "w=411 h=50",
          "ad op=load placement=unit-footer id=0 extras={\"npa\":\"1\"}",
          "ad op=hide placement=unit-footer id=0",
          "ad op=show placement=unit-footer id=0",
          "ad op=destroy placement=unit-footer id=0",
      }));
}

TEST(AdaptiveBannerSize, PhoneAndTabletStrips) {
  struct Case {
    int width;
    int w, h;
  };
  // 727 and 728 sit on either side of the step from 50 to 90 in height. A width of zero or less
  // gives an empty size, so -5 becomes 0 by 0 rather than a strip of negative width.
  for (const Case& c : {Case{411, 411, 50}, Case{727, 727, 50}, Case{728, 728, 90}, Case{0, 0, 0},
                        Case{-5, 0, 0}}) {
    AdSize s = anchored_adaptive_size(c.width);
    EXPECT_EQ(s.w, c.w) << c.width;
    EXPECT_EQ(s.h, c.h) << c.width;
  }
}

TEST(OffscreenVideoAds, ReadyOnlyAfterInitialiseAndAPump) {
  TraceRecorder trace;
  OffscreenVideoAds video;
  // A pump before initialisation has nothing to answer and must not make a video ready.
  video.pump();
  EXPECT_FALSE(video.ready());
  video.initialize("game-1", true);
  EXPECT_FALSE(video.ready());
  video.pump();
  ASSERT_TRUE(video.ready());
  video.show();
  EXPECT_TRUE(video.playing());
  EXPECT_FALSE(video.ready());
  // The next video becomes ready while the first is still playing, so playing and ready can both
  // be true.
  video.pump();
  EXPECT_TRUE(video.ready());
  EXPECT_TRUE(video.close());
  EXPECT_FALSE(video.close());
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "ad op=video_init placement=video game=game-1 test=true",
                             "ad op=video_show placement=video shown=true",
                             "ad op=closed placement=video",
                         }));
}

TEST(OffscreenVideoAds, FailModeIsNeverReady) {
  OffscreenVideoAds video;
  video.set_fail_loads(true);
  video.initialize("game-1", false);
  video.pump();
  EXPECT_FALSE(video.ready());
  video.show();
  EXPECT_FALSE(video.playing());
  video.set_fail_loads(false);
  // Unlike an interstitial, a video needs no new request here: once fail mode is off, a pump alone
  // makes it ready.
  video.pump();
  EXPECT_TRUE(video.ready());
}

TEST(OffscreenShareSheet, RecordsAndTracesEachShare) {
  TraceRecorder trace;
  OffscreenShareSheet share;
  share.share_file("/tmp/c/shared img.png", "Share", "https://example.com/app");
  // The space in the file name goes into the trace as it is, without quotes or escapes.
  EXPECT_EQ(trace.lines, std::vector<std::string>{"share file=/tmp/c/shared img.png subject=Share "
                                                  "text=https://example.com/app"});
  ASSERT_EQ(share.shared().size(), 1u);
  EXPECT_EQ(share.shared()[0].subject, "Share");
}

}  // namespace
}  // namespace vesk
