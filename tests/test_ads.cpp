#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads_offscreen.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

using test::TraceRecorder;

const AdRequest kNonPersonalised{{{"npa", "1"}}};
const AdRequest kOrdinary{};

class OffscreenAdsTest : public ::testing::Test {
 protected:
  OffscreenAdNetwork ads{2.625f};
  TraceRecorder trace;
};

TEST_F(OffscreenAdsTest, InitialisationIsAnsweredInPumpOnce) {
  std::vector<std::string> adapters;
  int calls = 0;
  ads.initialize([&](std::span<const AdapterStatus> status) {
    ++calls;
    for (const AdapterStatus& a : status)
      adapters.push_back(a.name + ":" + std::to_string(a.state));
  });
  EXPECT_EQ(calls, 0);
  ads.pump();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(adapters.size(), 2u);
  // One ready and one not, so both of the game's messages get exercised.
  EXPECT_EQ(adapters[0], OffscreenAdNetwork::fake_adapters()[0].name + ":1");
  EXPECT_EQ(adapters[1], OffscreenAdNetwork::fake_adapters()[1].name + ":0");
  ads.pump();
  EXPECT_EQ(calls, 1);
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
  EXPECT_TRUE(ads.close_interstitial());
  EXPECT_FALSE(ads.close_interstitial());
  EXPECT_EQ(closed, 0);  // the closed event waits for the frame
  ads.pump();
  EXPECT_EQ(closed, 1);
  ads.pump();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "ad op=create_interstitial interstitial=0 unit=unit-op",
                             "ad op=load_interstitial interstitial=0 extras=npa=1",
                             "ad op=interstitial_loaded interstitial=0",
                             "ad op=show_interstitial interstitial=0 shown=true",
                             "ad op=close_interstitial interstitial=0",
                         }));
}

// The return placement's pattern: on close, throw the interstitial away and request another.
TEST_F(OffscreenAdsTest, ClosedHandlerMayReplaceItsInterstitial) {
  Interstitial current;
  std::function<void()> request = [&] {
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
  ads.pump();
  ads.show_interstitial(i);
  ads.close_interstitial();
  ads.destroy_interstitial(i);
  Interstitial j = ads.create_interstitial("unit");
  ads.load_interstitial(j, kOrdinary);
  ads.destroy_interstitial(j);
  trace.lines.clear();
  ads.pump();
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(ads.interstitial_loaded(j));
  EXPECT_TRUE(trace.lines.empty());
  ads.show_interstitial(i);  // a dead handle does nothing, not even a trace
  EXPECT_TRUE(trace.lines.empty());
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
  ads.show_interstitial(i);
  EXPECT_FALSE(ads.shown_interstitial());
  EXPECT_EQ(trace.lines,
            std::vector<std::string>{"ad op=show_interstitial interstitial=0 shown=false"});
  ads.set_fail_loads(false);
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
  ads.hide_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  ads.show_banner(b);
  EXPECT_TRUE(ads.banner_visible(b));
  ads.destroy_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  ads.show_banner(b);
  EXPECT_FALSE(ads.banner_visible(b));
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{
                "ad op=create_banner banner=0 unit=unit-footer position=bottom w=411 h=50",
                "ad op=load_banner banner=0 extras=npa=1",
                "ad op=banner_loaded banner=0",
                "ad op=hide_banner banner=0",
                "ad op=show_banner banner=0",
                "ad op=destroy_banner banner=0",
            }));
}

TEST(OffscreenVideoAds, ReadyOnlyAfterInitialiseAndAPump) {
  TraceRecorder trace;
  OffscreenVideoAds video;
  video.pump();
  EXPECT_FALSE(video.ready());
  video.initialize("game-1", true);
  EXPECT_FALSE(video.ready());
  video.pump();
  ASSERT_TRUE(video.ready());
  video.show();
  EXPECT_FALSE(video.ready());
  video.pump();
  EXPECT_TRUE(video.ready());
  EXPECT_EQ(trace.lines.front(), "ad op=video_initialize game=game-1 test=true");
  EXPECT_EQ(trace.lines[2], "ad op=video_show shown=true");
}

TEST(OffscreenVideoAds, FailModeIsNeverReady) {
  OffscreenVideoAds video;
  video.set_fail_loads(true);
  video.initialize("game-1", false);
  video.pump();
  EXPECT_FALSE(video.ready());
  video.set_fail_loads(false);
  video.pump();
  EXPECT_TRUE(video.ready());
}

TEST(OffscreenShareSheet, RecordsAndTracesEachShare) {
  TraceRecorder trace;
  OffscreenShareSheet share;
  share.share_file("/tmp/c/shared img.png", "Share", "https://example.com/app");
  EXPECT_EQ(trace.lines, std::vector<std::string>{"share file=/tmp/c/shared img.png subject=Share "
                                                  "text=https://example.com/app"});
  ASSERT_EQ(share.shared().size(), 1u);
  EXPECT_EQ(share.shared()[0].subject, "Share");
}

}  // namespace
}  // namespace vesk
