// The consent screen: which countries are asked, what each path stores, the quit offer, the
// privacy policy by language and the fade to the title.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "consent_world.h"
#include "game/consent/countries_flags.h"
#include "game/consent/gdpr_system.h"
#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/screens/fade_manager.h"
#include "game/settings/links.h"

namespace vesk {
namespace {

using test::ConsentWorld;

// The @ names point to objects declared further down as children of Consent. KUNI is the label
// that holds the chosen country; the three panels start inactive, so a test that finds one shown
// knows that a button showed it.
constexpr std::string_view kScreen =
    "object Consent\n"
    "  component gdprSystem\n"
    "    KUNI = @KUNI\n"
    "    TANK = @TANK\n"
    "    APPEND = @APPEND\n"
    "    GDAD = @GDAD\n"
    "  object KUNI\n"
    "    component UiLabel\n"
    "  object GDAD inactive\n"
    "  object APPEND inactive\n"
    "  object TANK inactive\n";

// Starts a small world on the consent screen and gives the tests short ways to choose a country
// and to look at panels, flags and stored values.
struct ConsentScreen {
  explicit ConsentScreen(std::optional<std::string> lang = {}) : s(std::move(lang)) {
    // The managers go into both scenes. The screen's own text declares neither GdManager nor
    // FadeManager, although the tests look both of them up.
    const std::string m(test::kManagers);
    s.write_scene("gdpr", m + std::string(kScreen));
    // A bare title scene, so that leaving the consent screen has something to load and the scene
    // name shows that it happened.
    s.write_scene("vesktitle", m + "object Title\n");
    started = s.start("gdpr");
    s.frame();
    screen = s.find<gdprSystem>();
  }
  // Writes the label directly, standing in for a pick from the country list.
  void choose(std::string_view country) { s.object("KUNI")->get<UiLabel>()->set_text(country); }
  bool shown(std::string_view name) const { return s.object(name)->active_self(); }
  // Reads the flag in memory, which can differ from stored() until a frame has committed.
  bool consent(int i) const { return s.find<GdManager>()->flags[i]; }
  // What the store holds for a key after the frame's commit; nullopt if never written.
  std::optional<int64_t> stored(const std::string& key) const {
    auto it = s.store.committed.find(key);
    return it == s.store.committed.end() ? std::nullopt : std::optional<int64_t>(it->second);
  }

  ConsentWorld s;
  // A constructor cannot use ASSERT, so the result is kept here. Each test asserts it before it
  // uses screen, which stays null if the component was not found.
  bool started = false;
  gdprSystem* screen = nullptr;
};

TEST(ConsentList, TheThirtyOneAskedCountriesAreNamesOfTheTable) {
  const std::set<std::string> expected{"IS", "IE", "GB", "IT", "EE", "AT", "NL", "CY",
                                       "GR", "HR", "SE", "ES", "SK", "SI", "DO", "DK",
                                       "DE", "NO", "HU", "FI", "FR", "BG", "BE", "PL",
                                       "PT", "MT", "LV", "LT", "LI", "RO", "LU"};
  std::set<std::string> asked;
  // Going through the whole table catches errors both ways: an extra country adds a code, and a
  // name spelled differently from the table leaves its code out.
  for (const auto& [code, name] : CountriesFlags::countryCodes_NamesMapping())
    if (gdprSystem::asks_consent(name)) asked.insert(code);
  EXPECT_EQ(asked, expected);
}

// The match is on the whole text, with the single leading space that the list shows: " Germany"
// asks, while no space, two spaces, a trailing space or a small g does not.
TEST(ConsentSelect, OnlyTheExactNameAsTheListShowsItAsksTheQuestion) {
  struct Case {
    const char* shown;
    bool asks;
  };
  for (const Case& c :
       {Case{" Germany", true}, Case{"Germany", false}, Case{" germany", false},
        Case{" Germany, DE", false}, Case{" Germany ", false}, Case{"  Germany", false},
        Case{" Czech Republic", false}, Case{" Dominican Republic", true},
        Case{" United Kingdom of Great Britain", true}, Case{" Iceland", true},
        Case{" Norway", true}, Case{" Liechtenstein", true}, Case{"", false}}) {
    SCOPED_TRACE(std::string("\"") + c.shown + "\"");
    // A new world for each name, since Selectbutton changes flags and panels that would carry over
    // into the next case.
    ConsentScreen t;
    ASSERT_TRUE(t.started);
    t.choose(c.shown);
    t.screen->Selectbutton();
    EXPECT_TRUE(t.consent(kConsentDone));
    EXPECT_EQ(t.shown("GDAD"), c.asks);
    // Exactly one of the two panels opens: the question for a listed country, or TANK, which goes
    // with leaving for the title.
    EXPECT_EQ(t.shown("TANK"), !c.asks);
    EXPECT_FALSE(t.shown("APPEND"));
    // The left side is true only when no scene is pending and no fade is running. A listed country
    // must therefore stay here, and any other must already be on its way out.
    EXPECT_EQ(t.s.world->pending_scene().empty() && !t.s.find<FadeManager>()->isFading, c.asks);
    // The frame commits whatever was written, so a missing gd000 after it means that the key was
    // never set, not that it was still waiting.
    t.s.frame();
    // Asked: the step is done in memory only until the answer.
    EXPECT_EQ(t.stored("gd000"), c.asks ? std::nullopt : std::optional<int64_t>(1));
  }
}

TEST(ConsentOutcomes, EachPathStoresItsFlagsAndLeavesOrStays) {
  using Op = void (gdprSystem::*)();
  struct Case {
    const char* path;
    const char* country;
    std::vector<Op> taps;
    // nullopt means never written, which differs from a stored 0: another country stores 0 for
    // gd001, while quitting stores neither key.
    std::optional<int64_t> gd000, gd001;
    bool quits;
    bool leaves;
  };
  const Case cases[] = {
      {"other country", " Japan", {&gdprSystem::Selectbutton}, 1, 0, false, true},
      {"listed, yes",
       " France",
       {&gdprSystem::Selectbutton, &gdprSystem::YesButton},
       1,
       1,
       false,
       true},
      {"listed, no, quit",
       " France",
       {&gdprSystem::Selectbutton, &gdprSystem::NoButton, &gdprSystem::AppYes},
       std::nullopt,
       std::nullopt,
       true,
       false},
      {"listed, no, back, yes",
       " France",
       {&gdprSystem::Selectbutton, &gdprSystem::NoButton, &gdprSystem::AppNo,
        &gdprSystem::YesButton},
       1,
       1,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ConsentScreen t;
    ASSERT_TRUE(t.started);
    t.choose(c.country);
    for (Op op : c.taps) {
      (t.screen->*op)();
      // A frame after each tap gives every step its own commit, so a value written too early, such
      // as gd000 before the answer, would reach the store in the quit case.
      t.s.frame();
    }
    EXPECT_EQ(t.stored("gd000"), c.gd000);
    EXPECT_EQ(t.stored("gd001"), c.gd001);
    EXPECT_EQ(t.s.device->quit_requested(), c.quits);
    EXPECT_EQ(t.shown("TANK"), c.leaves);
    // The fade out lasts 3 seconds; the title loads at its end.
    const double left = t.s.next_time();
    t.s.run_before(left + 2.9);
    EXPECT_EQ(t.s.world->scene_name(), "gdpr");
    t.s.run_before(left + 3.1);
    EXPECT_EQ(t.s.world->scene_name(), c.leaves ? "vesktitle" : "gdpr");
  }
}

// No frame runs between the taps, so the panels have to change within the calls themselves. The
// quit offer opens over the question without hiding it.
TEST(ConsentQuitOffer, NoShowsItAndBackLeavesTheQuestionShowing) {
  ConsentScreen t;
  ASSERT_TRUE(t.started);
  t.choose(" Malta");
  t.screen->Selectbutton();
  t.screen->NoButton();
  EXPECT_TRUE(t.shown("APPEND"));
  EXPECT_TRUE(t.shown("GDAD"));
  t.screen->AppNo();
  EXPECT_FALSE(t.shown("APPEND"));
  EXPECT_TRUE(t.shown("GDAD"));
  EXPECT_FALSE(t.consent(kConsentNonPersonalised));
  t.s.frame();
  // The whole store is empty, gd000 included, although Selectbutton has already marked the step as
  // done in memory.
  EXPECT_TRUE(t.s.store.committed.empty());
}

TEST(ConsentPrivacyPolicy, OpensTheJapaneseEditionOnlyOnJapaneseDevices) {
  struct Case {
    const char* lang;
    std::string_view link;
  };
  // The languages cover a full Japanese locale, two other full locales and a bare code without
  // region or encoding.
  for (const Case& c :
       {Case{"ja_JP.UTF-8", kLinkPrivacyPolicyJa}, Case{"en_US.UTF-8", kLinkPrivacyPolicyEn},
        Case{"de_DE.UTF-8", kLinkPrivacyPolicyEn}, Case{"ko", kLinkPrivacyPolicyEn}}) {
    SCOPED_TRACE(c.lang);
    ConsentScreen t(c.lang);
    ASSERT_TRUE(t.started);
    t.screen->PrivacyPolicyPUSH();
    // Comparing the whole list also proves that one tap opens one page and no more.
    EXPECT_EQ(t.s.device->opened_urls(), std::vector<std::string>{std::string(c.link)});
  }
}

}  // namespace
}  // namespace vesk
