// The consent screen's country picker: the table behind it, the flags by code, the list it
// fills and what a choice shows beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "consent_world.h"
#include "engine/ui.h"
#include "game/consent/countries_flags.h"
#include "game/consent/example.h"

namespace vesk {
namespace {

using test::ConsentWorld;
using test::LogRecorder;
using CountriesNames = CountriesFlags::CountriesNames;

// Each @ names an object of this same scene: the three on Example bind its fields, and the
// dropdown's caption parts are reached by a path through their parent, as in @CountryList/KUNI.
// The fixture looks objects up by these names, so renaming one here means changing it there too.
constexpr std::string_view kPicker =
    "object Picker\n"
    "  component Example\n"
    "    Flag = @Flag\n"
    "    CountryName = @CountryName\n"
    "    CountryList = @CountryList\n"
    "  object Flag\n"
    "    component UiImage\n"
    "  object CountryName\n"
    "    component UiLabel\n"
    "  object CountryList\n"
    "    component UiDropdown\n"
    "      captionText = @CountryList/KUNI\n"
    "      captionImage = @CountryList/CaptionFlag\n"
    "    object KUNI\n"
    "      component UiLabel\n"
    "    object CaptionFlag\n"
    "      component UiImage\n";

// Gives the path the tests use to ask the recording gfx which picture came from which file: "de"
// becomes /usr/share/iso-flags-png-320x240/de.png. The caller passes lower case, as nothing is
// converted here.
std::string flag_path(std::string_view lower_code) {
  return "/usr/share/iso-flags-png-320x240/" + std::string(lower_code) + ".png";
}

// The counts work together: 249 different codes, each found in a map of 249 entries, mean that
// members and map match one to one. A repeated code would shrink the set, and a map entry without
// a member would leave the map larger than the set.
TEST(ConsentCountryTable, HoldsEveryCodeOnceWithItsNameBehindOneBlank) {
  const auto& names = CountriesFlags::countryCodes_NamesMapping();
  EXPECT_EQ(names.size(), 249u);
  std::set<std::string_view> codes;
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    std::string_view code = CountriesFlags::code_of(static_cast<CountriesNames>(i));
    codes.insert(code);
    auto it = names.find(code);
    ASSERT_NE(it, names.end()) << code;
    const std::string& name = it->second;
    // The size is tested first, so reading the second character stays within the name.
    EXPECT_TRUE(name.size() > 1 && name[0] == ' ' && name[1] != ' ')
        << code << ": \"" << name << '"';
  }
  EXPECT_EQ(codes.size(), 249u);
  // Members run from 0 to 248, so 249 is the first value past the end. It and -1 must give an
  // empty code, not a read outside the table.
  EXPECT_EQ(CountriesFlags::code_of(static_cast<CountriesNames>(249)), "");
  EXPECT_EQ(CountriesFlags::code_of(static_cast<CountriesNames>(-1)), "");
}

TEST(ConsentCountryTable, NamesThatDifferFromTheShortForms) {
  struct Case {
    const char* code;
    const char* name;
  };
  const auto& names = CountriesFlags::countryCodes_NamesMapping();
  // CD and CG share the name " Congo", so a name alone can't identify a country; only the code
  // can.
  for (const Case& c :
       {Case{"CD", " Congo"}, Case{"CG", " Congo"}, Case{"KR", " Korea"},
        Case{"GB", " United Kingdom of Great Britain"}, Case{"US", " United States of America"},
        Case{"AX", " Åland Islands"}, Case{"CI", " Côte d'Ivoire"}}) {
    EXPECT_EQ(names.at(c.code), c.name) << c.code;
  }
}

TEST(ConsentFlags, EveryCodeOfTheTableHasAPictureInThePackage) {
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    std::string_view code = CountriesFlags::code_of(static_cast<CountriesNames>(i));
    EXPECT_FALSE(CountriesFlags::flag_file(code).empty()) << code;
  }
}

TEST(ConsentFlags, LoadsTheLowerCaseFileOfACodeByStringAndByMember) {
  test::PathGfx gfx;
  Picture by_code = CountriesFlags::LoadFlag(&gfx, "DE");
  Picture by_member = CountriesFlags::LoadFlag(&gfx, CountriesNames::DE);
  ASSERT_TRUE(by_code);
  EXPECT_EQ(by_code, by_member);
  EXPECT_EQ(gfx.picture_of(flag_path("de")), by_code);
  Picture last = CountriesFlags::LoadFlag(&gfx, CountriesNames::ZW);
  EXPECT_EQ(last, gfx.picture_of(flag_path("zw")));
  // Two countries must give two different pictures, or the comparisons above would also hold for a
  // gfx that hands out one picture for everything.
  EXPECT_NE(last, by_code);
}

TEST(ConsentFlags, ACodeWithoutAPictureGivesNoneQuietly) {
  LogRecorder log(LogLevel::Info);
  test::PathGfx gfx;
  // QQ has the right form but no country; the others fail by case, by length or by a character
  // that is no capital letter. ".." and "J/" matter because the code becomes part of a file path.
  for (std::string_view code : {"QQ", "jp", "J", "JPN", "", "..", "J/", "D\xc3"}) {
    EXPECT_FALSE(CountriesFlags::LoadFlag(&gfx, code)) << code;
  }
  EXPECT_FALSE(CountriesFlags::LoadFlag(&gfx, static_cast<CountriesNames>(300)));
  EXPECT_FALSE(CountriesFlags::LoadFlag(nullptr, "JP"));
  // Nothing was loaded, so each code was refused before the gfx was asked for a file. The log is
  // recorded from Info up, so even an informational line would fail the test.
  EXPECT_TRUE(gfx.loaded.empty());
  EXPECT_TRUE(log.lines.empty());
}

struct ConsentPicker : ::testing::Test {
  ConsentWorld s;
  Example* example = nullptr;
  UiDropdown* list = nullptr;
  // The scene must be written before start can load it, and the frame must run before the tests
  // look at the filled list. The world owns both objects, so the pointers hold only as long as it
  // does. If start fails, the test body is not run.
  void SetUp() override {
    s.write_scene("picker", kPicker);
    ASSERT_TRUE(s.start("picker"));
    s.frame();
    example = s.find<Example>();
    list = s.object("CountryList")->get<UiDropdown>();
  }
  std::string label() const { return s.object("CountryName")->get<UiLabel>()->text; }
  std::string caption() const { return s.object("KUNI")->get<UiLabel>()->text; }
  Picture flag() const { return s.object("Flag")->get<UiImage>()->picture; }
};

TEST_F(ConsentPicker, StartFillsTheListOnceAndShowsJapan) {
  // Filling the list twice would give 498 options. Japan leads it and Korea follows, both out of
  // their alphabetical place, and the count leaves no room for repeating them further down.
  ASSERT_EQ(list->option_list().size(), 249u);
  EXPECT_EQ(list->value, 0);
  EXPECT_EQ(label(), " Japan, JP");
  EXPECT_EQ(caption(), " Japan");
  EXPECT_EQ(flag(), s.gfx.picture_of(flag_path("jp")));
  EXPECT_TRUE(flag());
}

TEST_F(ConsentPicker, EachChoiceShowsItsOptionItsFlagAndItsNameWithTheCode) {
  struct Case {
    int index;
    const char* option;
    const char* label;
    const char* file;
  };
  // The label is the option's text, a comma and the code: " Korea" becomes " Korea, KR". Options
  // 41 and 43 read the same and differ only in code and flag. Index 0 comes last because the list
  // already starts there, so choosing it first would prove nothing.
  for (const Case& c :
       {Case{1, " Korea", " Korea, KR", "kr"}, Case{2, " Andorra", " Andorra, AD", "ad"},
        Case{41, " Congo", " Congo, CD", "cd"}, Case{43, " Congo", " Congo, CG", "cg"},
        Case{57, " Czech Republic", " Czech Republic, CZ", "cz"},
        Case{58, " Germany", " Germany, DE", "de"}, Case{248, " Zimbabwe", " Zimbabwe, ZW", "zw"},
        Case{0, " Japan", " Japan, JP", "jp"}}) {
    SCOPED_TRACE(c.index);
    const UiDropdown::Option& o = list->option_list()[static_cast<size_t>(c.index)];
    EXPECT_EQ(o.text, c.option);
    EXPECT_EQ(o.picture, s.gfx.picture_of(flag_path(c.file)));
    list->set_value(c.index);  // as a tap on the option does
    EXPECT_EQ(caption(), c.option);
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(flag(), s.gfx.picture_of(flag_path(c.file)));
  }
}

TEST_F(ConsentPicker, AnIndexOutsideTheListChangesNothingAndIsLogged) {
  // Starts from Germany, not from the default, so falling back to the first entry would show as
  // Japan.
  list->set_value(58);
  const Picture before = flag();
  // The event carries a float, and the range must be checked before it becomes an int: -0.5 would
  // be cut to 0 and choose Japan, while converting 1e10, infinity or NaN to int is undefined.
  for (float index : {-1.0f, -0.5f, 249.0f, 1e10f, -1e10f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(index);
    // A new recorder for each index, so the one line counted below belongs to that index.
    LogRecorder log(LogLevel::Warning);
    list->onValueChanged.call(index);
    EXPECT_EQ(label(), " Germany, DE");
    EXPECT_EQ(flag(), before);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  LogRecorder log(LogLevel::Warning);
  example->OnCountriesListChange(-5);
  example->OnCountriesListChange(1000);
  EXPECT_EQ(label(), " Germany, DE");
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace vesk
