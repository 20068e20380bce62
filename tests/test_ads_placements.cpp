// The seven ad components against the offscreen ad services: the request form consent picks,
// the banner width rule, and when each interstitial and the video show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/offscreen/ads_offscreen.h"
#include "game/ads/ad_maio_video.h"
#include "game/ads/ad_requests.h"
#include "game/ads/admob_bg.h"
#include "game/ads/admob_end.h"
#include "game/ads/admob_footer.h"
#include "game/ads/admob_header.h"
#include "game/ads/admob_op.h"
#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/fade_manager.h"
#include "game/settings/ads_settings.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::SpineWorld;
using test::TraceRecorder;

constexpr std::string_view kAllPlacements =
    "object Ads\n"
    "  component AdReset\n"
    "  component AdmobHeader\n"
    "  component AdmobFooter\n"
    "  component AdmobOP\n"
    "    KURO = @KURO\n"
    "  component AdmobEND\n"
    "  component AdmobBG\n"
    "    Load1 = @Load1\n"
    "  component AdMaioVideo\n"
    "object KURO inactive\n"
    "object Load1 inactive\n";

// The game's managers, the offscreen ad services, and scenes holding the placements.
struct AdWorld {
  OffscreenAdNetwork ads{2.625f};
  OffscreenVideoAds video;
  SpineWorld s;
  static constexpr double kDt = 1.0 / 60;

  AdWorld() {
    s.world->services().ads = &ads;
    s.world->services().video_ads = &video;
    const std::string m(test::kManagers);
    s.write_scene("managers", m);
    s.write_scene("vesktitle", m);
    s.write_scene("all", m + std::string(kAllPlacements));
    s.write_scene("header", m + "object Ads\n  component AdmobHeader\n");
    s.write_scene("opening", m + "object Ads\n  component AdmobOP\n    KURO = @KURO\n"
                                 "object KURO inactive\n");
    s.write_scene("ending", m + "object Ads\n  component AdmobEND\n");
    s.write_scene("room", m + "object Ads\n  component AdmobBG\n    Load1 = @Load1\n"
                              "  component AdMaioVideo\n    testMode = true\n"
                              "object Load1 inactive\n");
    s.write_scene("reset", m + "object Ads\n  component AdReset\n");
  }
  // Loads `scene` with the consent flags already in place, as after the consent screen.
  bool start(std::string_view scene, bool non_personalised = false) {
    if (!s.start("managers")) return false;
    consent(non_personalised);
    return s.world->load_scene_now(scene);
  }
  void consent(bool non_personalised) {
    GdManager::Instance(*s.world)->flags[kConsentNonPersonalised] = non_personalised;
  }
  bool& flag150() { return veskFlagManager::Instance(*s.world)->flags[kFlagVideoAdJustShown]; }
  void resume() {
    s.input.pause = -1;
    s.frame();
    s.input.pause = 0;
  }
  // Game time of the next frame.
  double now() const { return s.world->time(); }
  // Runs every frame before game time `t`: the next frame is the first at `t` or later.
  void run_until(double t) {
    while (now() < t - 1e-9) s.frame();
  }
  // Runs frames until an interstitial is on screen; the time of the frame that showed it.
  std::optional<double> run_until_shown(double at_most) {
    double end = now() + at_most;
    while (now() < end) {
      double t = now();
      s.frame();
      if (ads.shown_interstitial()) return t;
    }
    return {};
  }
  template <class T>
  T& get() {
    return *s.find<T>();
  }
};

std::vector<AdExtra> extras_of(const AdRequest* r) {
  return r ? r->extras : std::vector<AdExtra>{};
}

bool is_npa(const AdRequest* r) {
  return r && r->extras.size() == 1 && r->extras[0].key == "npa" && r->extras[0].value == "1";
}

std::vector<std::string> with(const std::vector<std::string>& lines, std::string_view part) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

// ---- the request form ----

TEST(AdRequestForm, ConsentFlagOnePicksTheFormOfAllFivePlacements) {
  for (bool npa : {true, false}) {
    SCOPED_TRACE(npa ? "non-personalised" : "ordinary");
    TraceRecorder trace;
    AdWorld w;
    ASSERT_TRUE(w.start("all", npa));
    w.s.frame();  // the banners ask on start
    const AdRequest* requests[] = {
        w.ads.banner_request(w.get<AdmobHeader>().bannerView),
        w.ads.banner_request(w.get<AdmobFooter>().bannerView),
        w.ads.interstitial_request(w.get<AdmobOP>().interstitial),
        w.ads.interstitial_request(w.get<AdmobEND>().interstitial),
        w.ads.interstitial_request(w.get<AdmobBG>().interstitial),
    };
    for (const AdRequest* r : requests) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(is_npa(r), npa);
      if (!npa) {
        EXPECT_TRUE(r->extras.empty());
      }
    }
    // Each placement asks under its own unit, and the trace names it.
    std::vector<std::string> loads = with(trace.lines, "op=load");
    ASSERT_EQ(loads.size(), 5u);
    std::string extras = npa ? "extras={\"npa\":\"1\"}" : "extras={}";
    for (const char* placement : {"header", "footer", "opening", "ending", "return"})
      EXPECT_EQ(with(loads, std::string("placement=") + placement + " ").size(), 1u) << placement;
    EXPECT_EQ(with(loads, extras).size(), 5u);
  }
  std::set<std::string_view> units{kAdUnitHeader, kAdUnitFooter, kAdUnitOpening,
                                   kAdUnitEnding, kAdUnitReturn, kVideoAdGameId};
  EXPECT_EQ(units.size(), 6u);
}

TEST(AdRequestForm, IsReadAtTheMomentOfEachRequest) {
  AdWorld w;
  ASSERT_TRUE(w.start("header", false));
  w.s.frame();
  EXPECT_TRUE(extras_of(w.ads.banner_request(w.get<AdmobHeader>().bannerView)).empty());
  w.consent(true);
  w.get<AdmobHeader>().GdRequestBanner1();
  EXPECT_TRUE(is_npa(w.ads.banner_request(w.get<AdmobHeader>().bannerView)));
}

TEST(AdRequestForm, NoConsentStoreMeansNoRequest) {
  LogRecorder log;
  AdWorld w;
  w.s.write_scene("bare", "object Ads\n  component AdmobOP\n");
  ASSERT_TRUE(w.s.start("bare"));
  EXPECT_FALSE(w.get<AdmobOP>().interstitial);
  EXPECT_EQ(log.lines, std::vector<std::string>{"GdManageris nothing"});
}

// ---- banners ----

TEST(BannerWidth, SafeAreaWidthOrScreenWidthOverTheDeviceScale) {
  struct Case {
    const char* name;
    Vec2 screen;
    Rect safe;
    float scale;
    int width;
  };
  const Case cases[] = {
      {"phone at 2.625", {1080, 2340}, {0, 0, 1080, 2340}, 2.625f, 411},
      {"phone at 3.5", {1440, 3120}, {0, 0, 1440, 3120}, 3.5f, 411},
      {"no safe area: the screen", {1440, 3120}, {0, 0, 0, 0}, 3.5f, 411},
      // 380.95: truncated, not rounded; the narrower safe area wins over the screen.
      {"narrower safe area", {1080, 2340}, {40, 0, 1000, 2340}, 2.625f, 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogRecorder log(LogLevel::Info);
    TraceRecorder trace;
    AdWorld w;
    w.s.device->set_screen(c.screen, c.safe);
    w.ads.set_device_scale(c.scale);
    EXPECT_EQ(banner_width(*w.s.device, w.ads), c.width);
    ASSERT_TRUE(w.start("header"));
    w.s.frame();
    std::string line = "requesting width: " + std::to_string(c.width);
    EXPECT_EQ(with(log.lines, "requesting width: "), std::vector<std::string>{line});
    std::vector<std::string> created = with(trace.lines, "op=create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].find("position=top w=" + std::to_string(c.width) + " h=50"),
              std::string::npos)
        << created[0];
  }
}

TEST(BannerWidth, AScaleOfZeroOrLessCountsAsOne) {
  for (float scale : {0.0f, -2.0f, std::nanf("")}) {
    SCOPED_TRACE(scale);
    LogRecorder log(LogLevel::Warning);
    AdWorld w;
    w.ads.set_device_scale(scale);
    EXPECT_EQ(banner_width(*w.s.device, w.ads), 1080);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("device scale"), std::string::npos) << log.lines[0];
  }
}

TEST(Banner, ShowsItselfOnceLoadedAndGoesForGoodWhenHidden) {
  TraceRecorder trace;
  AdWorld w;
  ASSERT_TRUE(w.start("header"));
  w.s.frame();
  AdmobHeader& header = w.get<AdmobHeader>();
  Banner first = header.bannerView;
  EXPECT_FALSE(w.ads.banner_visible(first));
  w.s.frame();
  EXPECT_TRUE(w.ads.banner_visible(first));
  EXPECT_TRUE(with(trace.lines, "op=show").empty());  // never asked to show

  header.RequestBanner1();  // a new request replaces the banner
  EXPECT_NE(header.bannerView, first);
  EXPECT_FALSE(w.ads.banner_visible(first));
  EXPECT_EQ(w.ads.banner_request(first), nullptr);

  header.HeaderHide();
  EXPECT_FALSE(header.bannerView);
  trace.lines.clear();
  header.HeaderShow();
  header.HeaderHide();
  EXPECT_TRUE(trace.lines.empty());
}

TEST(Banner, FooterSitsAtTheBottom) {
  TraceRecorder trace;
  AdWorld w;
  w.s.write_scene("footer", std::string(test::kManagers) + "object Ads\n  component AdmobFooter\n");
  ASSERT_TRUE(w.start("footer"));
  w.s.frame();
  std::vector<std::string> created = with(trace.lines, "op=create");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_NE(created[0].find("placement=footer kind=banner"), std::string::npos) << created[0];
  EXPECT_NE(created[0].find("position=bottom"), std::string::npos) << created[0];
  w.s.frame();
  AdmobFooter& footer = w.get<AdmobFooter>();
  footer.FooterHide();
  footer.FooterShow();
  EXPECT_FALSE(footer.bannerView);
}

// ---- initialisation ----

TEST(AdReset, PrintsEachAdapterItKnowsTheStateOf) {
  LogRecorder log(LogLevel::Info);
  AdWorld w;
  ASSERT_TRUE(w.start("reset"));
  w.s.frame();  // on start: initialise
  EXPECT_TRUE(with(log.lines, "Adapter: ").empty());
  w.s.frame();  // the answer arrives on the frame thread
  EXPECT_EQ(with(log.lines, "Adapter: "),
            (std::vector<std::string>{"Adapter: vesk.OffscreenBannerAdapter is initialized.",
                                      "Adapter: vesk.OffscreenMediationAdapter not ready."}));
}

// ---- the opening and ending interstitials ----

TEST(AdmobOP, LoadToCoversAndShowsHalfASecondLaterOnlyOnceLoaded) {
  AdWorld w;
  ASSERT_TRUE(w.start("opening"));
  AdmobOP& op = w.get<AdmobOP>();
  Object* cover = w.s.all("KURO")[0];
  op.LoadTo();  // not loaded yet: nothing, not even the cover
  w.run_until(w.now() + 1);
  EXPECT_FALSE(cover->active());
  EXPECT_FALSE(w.ads.shown_interstitial());

  ASSERT_TRUE(w.ads.interstitial_loaded(op.interstitial));
  double t0 = w.now();
  op.LoadTo();
  EXPECT_TRUE(cover->active());
  w.run_until(t0 + 0.5);
  EXPECT_FALSE(w.ads.shown_interstitial());
  w.s.frame();
  EXPECT_EQ(w.ads.shown_interstitial(), op.interstitial);
}

struct TitleRun {
  std::optional<double> shown, loaded;  // seconds after the call
  float alpha_at_show = 0;
};

TitleRun back_to_title(AdWorld& w) {
  TitleRun run;
  double t0 = w.now();
  w.get<AdmobEND>().AdTitle();
  for (int i = 0; i < 300 && !run.loaded; ++i) {
    double t = w.now();
    w.s.frame();
    if (!run.shown && w.ads.shown_interstitial()) {
      run.shown = t - t0;
      run.alpha_at_show = w.get<FadeManager>().fadeAlpha;
    }
    if (w.s.world->scene_name() == "vesktitle") run.loaded = t - t0;
  }
  return run;
}

TEST(AdmobEND, AdTitleWithALoadedInterstitialFadesFastAndShowsItAsTheScreenGoesBlack) {
  AdWorld w;
  ASSERT_TRUE(w.start("ending"));
  w.s.frame();
  Interstitial ad = w.get<AdmobEND>().interstitial;
  ASSERT_TRUE(w.ads.interstitial_loaded(ad));
  TitleRun run = back_to_title(w);
  ASSERT_TRUE(run.shown);
  ASSERT_TRUE(run.loaded);
  // As the fade-out ends, in the frame the title is loaded at the latest.
  EXPECT_NEAR(*run.shown, 0.3, AdWorld::kDt + 1e-9);
  EXPECT_LE(*run.shown, *run.loaded);
  EXPECT_GE(*run.loaded, 0.3 - AdWorld::kDt);
  EXPECT_LE(*run.loaded, 0.3 + 2 * AdWorld::kDt);
  EXPECT_GT(run.alpha_at_show, 0.9f);
  EXPECT_EQ(w.ads.shown_interstitial(), ad);
}

TEST(AdmobEND, AdTitleWithoutALoadedInterstitialTakesTheTwoSecondFade) {
  TraceRecorder trace;
  AdWorld w;
  w.ads.set_fail_loads(true);
  ASSERT_TRUE(w.start("ending"));
  w.s.frame();
  TitleRun run = back_to_title(w);
  ASSERT_TRUE(run.loaded);
  EXPECT_GE(*run.loaded, 2 - 1e-6);
  EXPECT_LE(*run.loaded, 2 + 2 * AdWorld::kDt);
  EXPECT_FALSE(run.shown);
  EXPECT_TRUE(with(trace.lines, "op=show").empty());
}

// ---- the return interstitial and the video ----

TEST(AdmobBG, ResumeShowsTheCoverAtOnceAndTheAdATenthLaterThenRequestsAnew) {
  TraceRecorder trace;
  AdWorld w;
  ASSERT_TRUE(w.start("room"));
  w.s.frame();
  AdmobBG& bg = w.get<AdmobBG>();
  Object* cover = w.s.all("Load1")[0];
  Interstitial first = bg.interstitial;
  ASSERT_TRUE(w.ads.interstitial_loaded(first));

  double t0 = w.now();
  w.resume();
  EXPECT_TRUE(cover->active());
  EXPECT_FALSE(w.ads.shown_interstitial());
  w.run_until(t0 + 0.1);
  EXPECT_FALSE(w.ads.shown_interstitial());
  std::optional<double> shown = w.run_until_shown(1);
  ASSERT_TRUE(shown);
  EXPECT_LE(*shown - t0, 0.1 + AdWorld::kDt + 1e-9);  // delays are floats: 0.1f may take a frame
  EXPECT_EQ(w.ads.shown_interstitial(), first);

  // The player closes it after consenting meanwhile: the new request takes today's form.
  w.consent(true);
  w.flag150() = true;
  ASSERT_TRUE(w.ads.close_interstitial());
  EXPECT_TRUE(cover->active());  // the closed event comes on the next frame
  w.s.frame();
  EXPECT_FALSE(cover->active());
  EXPECT_FALSE(w.flag150());
  EXPECT_NE(bg.interstitial, first);
  EXPECT_TRUE(is_npa(w.ads.interstitial_request(bg.interstitial)));
  w.s.frame();
  EXPECT_TRUE(w.ads.interstitial_loaded(bg.interstitial));
}

TEST(AdmobBG, AfterAVideoTheNextResumeShowsNothingAndRequestsAnew) {
  AdWorld w;
  ASSERT_TRUE(w.start("room"));
  w.s.frames(2);  // the interstitial, and the video once its service has started
  AdmobBG& bg = w.get<AdmobBG>();
  Interstitial loaded = bg.interstitial;
  ASSERT_TRUE(w.ads.interstitial_loaded(loaded));
  ASSERT_TRUE(w.video.ready());

  w.get<AdMaioVideo>().MoviePlay();
  EXPECT_TRUE(w.flag150());
  EXPECT_TRUE(w.video.playing());
  w.video.close();

  w.resume();
  EXPECT_FALSE(w.flag150());
  EXPECT_FALSE(w.s.all("Load1")[0]->active());
  EXPECT_NE(bg.interstitial, loaded);  // the loaded one is thrown away
  EXPECT_FALSE(w.ads.interstitial_loaded(loaded));
  w.run_until(w.now() + 0.5);
  EXPECT_FALSE(w.ads.shown_interstitial());
  EXPECT_TRUE(w.ads.interstitial_loaded(bg.interstitial));

  w.resume();  // flag 150 is clear again: this return shows the new one
  EXPECT_TRUE(w.s.all("Load1")[0]->active());
}

TEST(AdmobBG, ResumeWithoutALoadedInterstitialRequestsAnew) {
  AdWorld w;
  w.ads.set_fail_loads(true);
  ASSERT_TRUE(w.s.start("managers"));
  w.flag150() = true;
  ASSERT_TRUE(w.s.world->load_scene_now("room"));
  EXPECT_FALSE(w.flag150());  // cleared on creation
  w.s.frame();
  AdmobBG& bg = w.get<AdmobBG>();
  Interstitial pending = bg.interstitial;
  w.resume();
  EXPECT_FALSE(w.s.all("Load1")[0]->active());
  EXPECT_NE(bg.interstitial, pending);
  EXPECT_FALSE(w.flag150());
}

TEST(AdmobBG, PausingDoesNothing) {
  TraceRecorder trace;
  AdWorld w;
  ASSERT_TRUE(w.start("room"));
  w.s.frame();
  trace.lines.clear();
  w.s.input.pause = 1;
  w.s.frame();
  w.s.input.pause = 0;
  EXPECT_TRUE(with(trace.lines, "op=").empty());
  EXPECT_FALSE(w.s.all("Load1")[0]->active());
}

// However a return interstitial's show ends, Load1 comes down with it and the room takes taps
// again: closed by the player, replaced on screen by the request of a later return, refused
// because the opening interstitial is still up, or closed just before a return replaced it.
TEST(AdmobBG, LoadOneNeverOutlastsTheAdItWasPutUpFor) {
  struct Case {
    const char* name;
    bool opening_up;                              // the opening ad is on screen at the return
    std::function<void(AdWorld&)> after_showing;  // once the return's show is under way
    int requests;                                 // return interstitials made after the first
  };
  const Case cases[] = {
      {"closed by the player", false, [](AdWorld& w) { w.ads.close_interstitial(); }, 1},
      {"replaced on screen by the next return", false, [](AdWorld& w) { w.resume(); }, 1},
      {"closed, and a return in the frame before the closed event", false,
       [](AdWorld& w) {
         w.ads.close_interstitial();
         w.resume();
       },
       1},
      {"refused under the opening ad", true, [](AdWorld&) {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceRecorder trace;
    AdWorld w;
    ASSERT_TRUE(w.start("all"));
    w.s.frame();
    Object* cover = w.s.all("Load1")[0];
    if (c.opening_up) {
      w.get<AdmobOP>().AdEND();
      ASSERT_EQ(w.ads.shown_interstitial(), w.get<AdmobOP>().interstitial);
    }
    trace.lines.clear();
    w.resume();
    ASSERT_TRUE(cover->active());
    w.run_until(w.now() + 0.2);
    EXPECT_EQ(static_cast<bool>(w.ads.shown_interstitial()), true);
    c.after_showing(w);
    w.s.frames(2);
    EXPECT_FALSE(cover->active());
    EXPECT_FALSE(w.flag150());
    EXPECT_EQ(with(trace.lines, "op=create placement=return").size(),
              static_cast<size_t>(c.requests));
    if (c.opening_up) {
      EXPECT_EQ(w.ads.shown_interstitial(), w.get<AdmobOP>().interstitial);
    }
    // The next return shows the interstitial requested meanwhile.
    w.ads.close_interstitial();
    w.s.frame();
    w.resume();
    EXPECT_TRUE(cover->active());
    w.run_until(w.now() + 0.2);
    EXPECT_EQ(w.ads.shown_interstitial(), w.get<AdmobBG>().interstitial);
  }
}

// The interstitial outlives the room; closing it after the room has gone must not reach the
// destroyed component.
TEST(AdmobBG, AClosedEventAfterTheSceneEndedReachesNoOne) {
  TraceRecorder trace;
  AdWorld w;
  ASSERT_TRUE(w.start("room"));
  w.s.frame();
  w.resume();
  w.run_until(w.now() + 0.2);
  ASSERT_TRUE(w.ads.shown_interstitial());
  ASSERT_TRUE(w.s.world->load_scene_now("managers"));
  w.s.frame();
  trace.lines.clear();
  ASSERT_TRUE(w.ads.close_interstitial());
  w.s.frames(2);
  EXPECT_EQ(with(trace.lines, "op=").size(), 1u);  // the closed event itself, nothing after
  EXPECT_EQ(with(trace.lines, "op=closed").size(), 1u);
}

TEST(AdMaioVideo, StartsTheServiceAndPlaysOnlyWhatIsReady) {
  TraceRecorder trace;
  AdWorld w;
  w.video.set_fail_loads(true);
  ASSERT_TRUE(w.start("room"));
  w.s.frames(2);
  EXPECT_EQ(with(trace.lines, "op=video_init"),
            std::vector<std::string>{"ad op=video_init placement=video game=" +
                                     std::string(kVideoAdGameId) + " test=true"});
  AdMaioVideo& video = w.get<AdMaioVideo>();
  for (bool before : {false, true}) {
    w.flag150() = before;
    video.MoviePlay();  // nothing ready: flag 150 stays as it was
    EXPECT_EQ(w.flag150(), before);
  }
  EXPECT_TRUE(with(trace.lines, "op=video_show").empty());
  EXPECT_FALSE(w.video.playing());
}

}  // namespace
}  // namespace vesk
