/*
 * Checks how locale names become languages, which links may be opened, and how the offscreen and
 * desktop devices behave. The offscreen device takes its answers from its options and setters and
 * reports to the trace, so its tests can compare exact results. The desktop device also asks the
 * system, so its tests keep to refusals, options and settings they control through the
 * environment. Both fixtures point the cache at a temporary folder of their own. Recorders and
 * environment changes last as long as their objects, so where a test declares them decides what
 * they cover.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/linux/device_desktop.h"
#include "backends/offscreen/device_offscreen.h"
#include "engine/services/device.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::ScopedEnv;
using test::TempFolder;
using test::TraceRecorder;

struct LocaleCase {
  const char* locale;
  Language want;
};

TEST(LanguageFromLocale, MapsLocaleNames) {
  // Case doesn't matter, and "-" and "_" both separate the parts. For Chinese a script decides
  // first, then the region: zh_TW.UTF-8 has no script, so TW makes it Traditional. With neither,
  // or with a region that settles nothing such as MY, the result is plain Chinese. Encoding and
  // "@" suffixes are ignored.
  const LocaleCase cases[] = {
      {"zh", Language::Chinese},
      {"ZH", Language::Chinese},
      {"zh-MY", Language::Chinese},
      {"zh-Hans", Language::ChineseSimplified},
      {"zh_CN", Language::ChineseSimplified},
      {"zh-SG", Language::ChineseSimplified},
      {"zh-Hans-HK", Language::ChineseSimplified},  // the script decides, not the region
      {"zh-Hant", Language::ChineseTraditional},
      {"zh-Hant-TW", Language::ChineseTraditional},
      {"zh_TW.UTF-8", Language::ChineseTraditional},
      {"zh_HK", Language::ChineseTraditional},
      {"zh-mo", Language::ChineseTraditional},
      {"ja", Language::Japanese},
      {"ja_JP.UTF-8", Language::Japanese},
      {"ko-KR", Language::Korean},
      {"kok_IN", Language::Other},  // Konkani, not Korean
      {"en_US", Language::English},
      {"EN-gb", Language::English},
      {"en_US.UTF-8@euro", Language::English},
      {"fr", Language::Other},
      {"fr_FR", Language::Other},
      {"C", Language::Other},
      {"", Language::Other},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(language_from_locale(c.locale), c.want) << c.locale;
  }
}

struct LinkCase {
  const char* url;
  bool web;
};

TEST(IsWebLink, AcceptsOnlyHttpLinksWithAHost) {
  const LinkCase cases[] = {
      {"https://example.com/x", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/A?b=c#d", true},
      {"https://example.com:8443/x", true},
      {"http://[::1]:8080/", true},
      {"https://user@example.com/", true},
      {"https://", false},
      {"http://", false},
      {"https:///path", false},
      {"https://?q=1", false},
      {"https://user@/", false},
      {"https://:80/", false},
      {"http://a b", false},
      {" https://example.com", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\tx", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"https:example.com", false},
      {"", false},
  };
  for (const LinkCase& c : cases) {
    EXPECT_EQ(is_web_link(c.url), c.web) << '"' << c.url << '"';
  }
}

// The trace recorder is a member, so it is already listening when a test makes its device, and a
// comparison with the whole trace also covers what making the device reports.
class OffscreenDeviceTest : public ::testing::Test {
 protected:
  DeviceOptions options() const {
    DeviceOptions o;
    o.cache_folder = cache.path();
    return o;
  }
  TempFolder cache;
  TraceRecorder trace;
};

TEST_F(OffscreenDeviceTest, OpensWebLinksAndRefusesOthers) {
  auto device = make_offscreen_device(options());
  // Made after the device, so the count below covers only the refused links.
  LogRecorder errors;
  EXPECT_TRUE(device->open_url("https://example.com/x"));
  EXPECT_FALSE(device->open_url("javascript:alert(1)"));
  EXPECT_FALSE(device->open_url("file:///etc/passwd"));
  // Refused links must be missing from both the device's own list and the trace; comparing whole
  // lists shows that.
  EXPECT_EQ(device->opened_urls(), std::vector<std::string>{"https://example.com/x"});
  EXPECT_EQ(trace.lines, std::vector<std::string>{"url url=https://example.com/x"});
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("javascript:alert(1)"), std::string::npos);
}

TEST_F(OffscreenDeviceTest, QuitSetsTheFlagAndIsTraced) {
  auto device = make_offscreen_device(options());
  EXPECT_FALSE(device->quit_requested());
  // Here quitting only sets a flag and leaves a trace line; the process goes on, and whoever runs
  // the device has to look at the flag.
  device->quit();
  EXPECT_TRUE(device->quit_requested());
  EXPECT_EQ(trace.lines, std::vector<std::string>{"quit"});
}

TEST_F(OffscreenDeviceTest, NetworkFollowsOptionsThenTheRunner) {
  DeviceOptions o = options();
  EXPECT_TRUE(make_offscreen_device(o)->network_reachable());
  o.offline = true;
  auto device = make_offscreen_device(o);
  EXPECT_FALSE(device->network_reachable());
  // The setter overrides the option: a device made offline can be brought online, and taken off
  // again.
  device->set_network(true);
  EXPECT_TRUE(device->network_reachable());
  device->set_network(false);
  EXPECT_FALSE(device->network_reachable());
}

TEST_F(OffscreenDeviceTest, LanguageComesFromOptionsNeverTheHost) {
  // Makes the host Japanese through both variables, so a device that looked at them would not
  // answer English. The old values come back when the test ends.
  ScopedEnv lang("LANG", "ja_JP.UTF-8");
  ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
  DeviceOptions o = options();
  EXPECT_EQ(make_offscreen_device(o)->language(), Language::English);
  o.lang = "zh-Hant-TW";
  EXPECT_EQ(make_offscreen_device(o)->language(), Language::ChineseTraditional);
}

TEST_F(OffscreenDeviceTest, ScreenAndSafeArea) {
  DeviceOptions o = options();
  o.screen = {1080, 2340};
  o.dpi_scale = 2.625f;
  o.platform = RuntimePlatform::Android;
  auto device = make_offscreen_device(o);
  EXPECT_EQ(device->platform(), RuntimePlatform::Android);
  EXPECT_FLOAT_EQ(device->dpi_scale(), 2.625f);
  EXPECT_FLOAT_EQ(device->screen_size().x, 1080);
  // No safe area given: the whole screen.
  EXPECT_FLOAT_EQ(device->safe_area().w, 1080);
  EXPECT_FLOAT_EQ(device->safe_area().h, 2340);
  // A safe area of width 0 is kept as it is (the banner width then falls back to the screen).
  device->set_screen({1440, 3040}, Rect{0, 0, 0, 0});
  EXPECT_FLOAT_EQ(device->screen_size().x, 1440);
  EXPECT_FLOAT_EQ(device->safe_area().w, 0);
  // Leaving out the safe area resets it to the whole new screen; the zero-width one set before is
  // not kept.
  device->set_screen({720, 1280});
  EXPECT_FLOAT_EQ(device->safe_area().w, 720);
  EXPECT_FLOAT_EQ(device->safe_area().h, 1280);
}

// Reads in binary, so the bytes arrive unchanged. A file that can't be opened gives an empty
// string, which fails the comparisons made here.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(OffscreenDeviceTest, WriteFileCreatesFoldersAndReplacesTheFile) {
  auto device = make_offscreen_device(options());
  // The shots folder doesn't exist yet, so the write has to create it. The name holds a blank,
  // which must be kept.
  std::string path = device->cache_folder() + "/shots/shared img.png";
  const std::vector<uint8_t> first{1, 2, 3, 4, 5}, second{9, 8};
  ASSERT_TRUE(device->write_file(path, first));
  EXPECT_EQ(read_all(path), std::string("\1\2\3\4\5"));
  // The second content is shorter on purpose: writing 9, 8 over the start of the old five bytes
  // without cutting the file would leave 9, 8, 3, 4, 5.
  ASSERT_TRUE(device->write_file(path, second));
  EXPECT_EQ(read_all(path), std::string("\x09\x08"));
  // Nothing but the file is left behind.
  int entries = 0;
  // A temporary file left beside the result would make this count 2.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(cache.path() + "/shots")) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(OffscreenDeviceTest, WriteFileFailsWithAnErrorLine) {
  auto device = make_offscreen_device(options());
  std::string blocker = cache.file("plain");
  // The unnamed stream closes at the end of this statement, so the "x" is on disk before the
  // device tries to write. With a plain file where a folder is needed, the write can't succeed,
  // whatever rights the user running the test has.
  std::ofstream(blocker) << "x";
  LogRecorder errors;
  const std::vector<uint8_t> bytes{1};
  EXPECT_FALSE(device->write_file(blocker + "/inside.png", bytes));
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(read_all(blocker), "x");
}

TEST_F(OffscreenDeviceTest, CacheFolderIsCreatedWithoutTrailingSlash) {
  DeviceOptions o = options();
  // Neither a nor b exists, so both levels must be created. The slash at the end must go, since
  // callers add their own, as in cache_folder() + "/shots".
  o.cache_folder = cache.path() + "/a/b/";
  auto device = make_offscreen_device(o);
  EXPECT_EQ(device->cache_folder(), cache.path() + "/a/b");
  EXPECT_TRUE(fs::is_directory(device->cache_folder()));
}

TEST(DeviceCacheFolder, DefaultsToTheUserCache) {
  TempFolder home;
  {
    // The inner block puts the variable back before it is changed again below, so each change
    // restores the value it found.
    ScopedEnv xdg("XDG_CACHE_HOME", home.path().c_str());
    auto device = make_offscreen_device(DeviceOptions{});
    EXPECT_EQ(device->cache_folder(), home.path() + "/vesk");
    EXPECT_TRUE(fs::is_directory(home.path() + "/vesk"));
  }
  // Null removes the variable, so the folder has to come from HOME, with .cache added in between.
  // This half goes through the desktop device, so both kinds are seen using a vesk folder.
  ScopedEnv xdg("XDG_CACHE_HOME", nullptr);
  ScopedEnv user_home("HOME", home.path().c_str());
  EXPECT_EQ(make_desktop_device(DeviceOptions{})->cache_folder(), home.path() + "/.cache/vesk");
}

class DesktopDeviceTest : public ::testing::Test {
 protected:
  DeviceOptions options() const {
    DeviceOptions o;
    o.cache_folder = cache.path();
    return o;
  }
  TempFolder cache;
};

TEST_F(DesktopDeviceTest, RefusesNonWebLinksWithoutOpeningAnything) {
  auto device = make_desktop_device(options());
  TraceRecorder trace;
  LogRecorder errors;
  EXPECT_FALSE(device->open_url("file:///etc/passwd"));
  EXPECT_FALSE(device->open_url("https://"));
  // A refused link must leave no trace line, only its error line, one for each of the two links.
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(DesktopDeviceTest, LanguageFromOptionOrSystem) {
  DeviceOptions o = options();
  o.lang = "ko_KR";
  EXPECT_EQ(make_desktop_device(o)->language(), Language::Korean);
  // SDL takes its list of preferred locales from this variable, which makes the system's answer
  // the same on every host. The first entry wins, so ja_JP gives Japanese although English is
  // listed too. The check above shows that the option alone is enough to set the language.
  ScopedEnv preferred("SDL_PREFERRED_LOCALES", "ja_JP,en_US");
  EXPECT_EQ(make_desktop_device(options())->language(), Language::Japanese);
}

TEST_F(DesktopDeviceTest, OfflineOptionForcesNoNetwork) {
  DeviceOptions o = options();
  o.offline = true;
  // Only the offline case has a fixed answer; without the option the result would depend on the
  // host's network.
  EXPECT_FALSE(make_desktop_device(o)->network_reachable());
}

}  // namespace
}  // namespace vesk
