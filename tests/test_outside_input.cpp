// Input from outside the code that must never reach a shell: links handed to the browser, and
// the paths of the store, the cache and the shared screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/offscreen/device_offscreen.h"
#include "child_process.h"
#include "engine/services/device.h"
#include "game/settings/links.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::TempFolder;
using test::TraceRecorder;

TEST(Links, EveryLinkSettingIsAWebLink) {
  for (std::string_view link :
       {kLinkPrivacyPolicyJa, kLinkPrivacyPolicyEn, kLinkTwitter, kLinkFacebook, kLinkYouTube,
        kLinkHintVideo, kLinkForum, kLinkDeveloperPage, kLinkStorePage})
    EXPECT_TRUE(is_web_link(link)) << link;
}

// A link setting gone wrong: another scheme, or characters a shell would act on. Each is
// refused with one error line naming it, and nothing is opened.
TEST(Links, OtherSchemesAndShellCharactersAreRefusedWithALogLine) {
  const char* const refused[] = {
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "intent://example.com#Intent;end",
      "mailto:someone@example.com",
      "https://example.com/`reboot`",
      "https://example.com/a|b",
      "https://example.com/\"quoted\"",
      "https://example.com/<x>",
      "https://example.com/a\\b",
      "https://example.com/{a}",
      "https://example.com/a b",
      "https://example.com/\xe9\x8d\xb5",
  };
  TempFolder cache;
  DeviceOptions o;
  o.cache_folder = cache.path();
  auto device = make_offscreen_device(o);
  for (const char* url : refused) {
    TraceRecorder trace;
    LogRecorder errors;
    EXPECT_FALSE(device->open_url(url)) << url;
    ASSERT_EQ(errors.lines.size(), 1u) << url;
    EXPECT_NE(errors.lines[0].find("refusing to open"), std::string::npos) << errors.lines[0];
    EXPECT_TRUE(trace.lines.empty()) << url;
  }
  EXPECT_TRUE(device->opened_urls().empty());
}

// What a link may hold unencoded still opens, query separators and all: they go to the opener
// as one argument, never through a shell.
TEST(Links, LinksWithQueriesAndEncodedCharactersOpen) {
  const char* const opened[] = {
      "https://example.com/search?q=a&b=c;d=(1)'*!$+,",
      "https://example.com/%E9%8D%B5?x=%22",
      "http://example.com:8080/~maker/page#top",
  };
  TempFolder cache;
  DeviceOptions o;
  o.cache_folder = cache.path();
  auto device = make_offscreen_device(o);
  LogRecorder errors;
  for (const char* url : opened) EXPECT_TRUE(device->open_url(url)) << url;
  EXPECT_EQ(device->opened_urls(), std::vector<std::string>(std::begin(opened), std::end(opened)));
  EXPECT_TRUE(errors.lines.empty());
}

// The store and cache named on the command line with spaces, quotes, shell characters and
// non-ASCII letters: the game saves there, shares its screenshot from there, and continues
// from there; nothing runs the characters as a command.
TEST(Paths, StoreAndCacheWithAwkwardNamesWorkWithoutAShell) {
  TempFolder dir;
  const std::string odd = dir.file("it's a \"save\" $(touch pwned) `touch pwned`; ストア");
  ASSERT_TRUE(fs::create_directories(odd));
  const std::string store = odd + "/進行 store.sqlite";
  const std::string cache = odd + "/cache & más";
  const std::string trace = odd + "/trace file.jsonl";
  const std::string out = dir.file("out.txt");

  std::ofstream(dir.file("save.vsk")) << "wait 1\n"
                                         "flag 81 1\n"
                                         "flag 3 1\n"
                                         "call MovesVesk.Save\n"
                                         "call Share.SSS\n"
                                         "frames 2\n";
  ASSERT_EQ(
      test::run_child({VESK_BINARY, "--script", dir.file("save.vsk"), "--scene", "veskroom1",
                       "--store", store, "--cache", cache, "--trace", trace, "--screen", "108x234"},
                      out),
      0)
      << test::read_text(out);
  EXPECT_TRUE(fs::is_regular_file(store));
  const std::string shared = cache + "/shared img.png";
  EXPECT_TRUE(fs::is_regular_file(shared)) << test::read_text(out);
  std::string quoted;  // as the trace writes it, in JSON
  for (char c : shared) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
  EXPECT_NE(test::read_text(trace).find("\"ev\":\"share\",\"file\":\"" + quoted + "\""),
            std::string::npos)
      << "the share sheet got another path";

  std::ofstream(dir.file("continue.vsk")) << "wait 3\n"
                                             "frames 1\n"
                                             "tap ContinueButton\n"
                                             "expect flag 81 1\n"
                                             "expect flag 3 1\n";
  EXPECT_EQ(
      test::run_child({VESK_BINARY, "--script", dir.file("continue.vsk"), "--scene", "vesktitle",
                       "--store", store, "--cache", cache, "--screen", "108x234"},
                      out),
      0)
      << test::read_text(out);

  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename(), "pwned") << "a path ran as a command";
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace vesk
