// The runner's ad service as scripts and traces see it: `ads fill` and `ads close`, and every ad
// call as an "ad" event whose load carries the request's extras as a JSON object.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sqlite/store_sqlite.h"
#include "game/settings/links.h"
#include "tools/runner.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

using nlohmann::json;
using test::TempFolder;

const std::string kRoot = VESK_SOURCE_DIR;

// One scripted run of the ads_room scene with its trace and cache in a temporary folder. The
// folder is declared first, so it is destroyed after the other members, and the destructor drops
// the runner before that.
struct AdsRun {
  TempFolder folder;
  Options options;
  std::unique_ptr<ScriptRunner> runner;

  AdsRun() {
    // Logging is quietened for the whole process, so the destructor has to turn it back on for
    // later tests.
    set_log_quiet(true);
    options.scene = "ads_room";
    options.dpi_scale = 2.625f;
    options.trace = folder.file("trace.jsonl");
    options.cache = folder.file("cache");
    runner =
        std::make_unique<ScriptRunner>(options, kRoot + "/tests/data/content", open_memory_store());
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and a
    // constructor can't use it. A failed start is reported, but the test body still runs.
    EXPECT_TRUE(runner->start());
  }
  ~AdsRun() {
    runner.reset();
    set_log_quiet(false);
  }
  // Ends the run: after this call runner is null, so scripts and message() must come first.
  // Calling it again is fine, since the reset then does nothing and the same file is read from the
  // top. Events come back in file order.
  std::vector<json> events(std::string_view ev) {
    runner.reset();  // closes the trace file
    std::ifstream in(options.trace);
    std::vector<json> out;
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["ev"] == ev) out.push_back(j);
    }
    return out;
  }
};

// A file that can't be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AdsTrace, TheRoomScriptTracesEveryAdCallByOpAndPlacement) {
  AdsRun run;
  ASSERT_EQ(run.runner->run(read_file(kRoot + "/tests/scripts/ads_room.vsk"), "ads_room.vsk"),
            kScriptPassed)
      << run.runner->message();
  std::vector<json> share = run.events("share");
  std::vector<json> ads = run.events("ad");

  const std::set<std::string> ops{"init",    "create", "load",       "show",      "hide",
                                  "destroy", "closed", "video_init", "video_show"};
  const std::set<std::string> placements{"header", "footer", "opening",
                                         "ending", "return", "video"};
  // Multisets, because the checks below are on how often each pair occurs, not just whether it
  // does.
  std::multiset<std::string> seen, loads_by_extras;
  for (const json& e : ads) {
    std::string op = e.at("op");
    EXPECT_TRUE(ops.count(op)) << e.dump();
    if (op != "init") {
      EXPECT_TRUE(placements.count(e.at("placement"))) << e.dump();
    }
    // An event without a placement leaves the trailing space, so init is counted under "init ".
    seen.insert(op + " " + e.value("placement", ""));
    if (op == "load") {
      // Extras written as a quoted string would fail here. dump() is compact, so a consented
      // return load becomes the key return {"npa":"1"}.
      ASSERT_TRUE(e.at("extras").is_object()) << e.dump();
      loads_by_extras.insert(e.at("placement").get<std::string>() + " " + e.at("extras").dump());
    }
  }
  EXPECT_EQ(seen.count("init "), 1u);
  EXPECT_EQ(seen.count("video_init video"), 1u);
  EXPECT_EQ(seen.count("video_show video"), 1u);
  EXPECT_EQ(seen.count("closed return"), 2u);
  EXPECT_EQ(seen.count("closed opening"), 1u);
  EXPECT_EQ(seen.count("closed video"), 1u);
  EXPECT_EQ(loads_by_extras.count("header {}"), 1u);
  EXPECT_EQ(loads_by_extras.count("footer {}"), 1u);
  EXPECT_EQ(loads_by_extras.count("opening {}"), 1u);
  // The script consents before the last return: that request is the non-personalised form.
  EXPECT_EQ(loads_by_extras.count("return {\"npa\":\"1\"}"), 1u);

  ASSERT_EQ(share.size(), 1u);
  EXPECT_EQ(share[0]["file"], run.options.cache + "/shared img.png");
  EXPECT_EQ(share[0]["subject"], "Share");
  EXPECT_EQ(share[0]["text"], std::string(kLinkStorePage));
}

TEST(AdsTrace, AdsCommandsCheckWhatTheyAreGiven) {
  struct Case {
    const char* script;
    ScriptResult result;
  };
  for (const Case& c :
       {Case{"ads close\n", kScriptError}, Case{"ads fill maybe\n", kScriptError},
        Case{"ads\n", kScriptError}, Case{"ads fill off\nads fill on\n", kScriptPassed}}) {
    // A fresh run for each script, so one case's fill setting can't reach the next.
    AdsRun run;
    EXPECT_EQ(run.runner->run(c.script, "t.vsk"), c.result) << c.script;
  }
}

TEST(AdsTrace, NoFillMeansNothingToClose) {
  AdsRun run;
  EXPECT_EQ(run.runner->run("ads fill off\nframes 2\npause\nframes 1\nresume\nwait 0.5\n"
                            "expect active Load1 0\nads close\n",
                            "t.vsk"),
            kScriptError);
  // Other bad commands also end in kScriptError, so the message is what ties the failure to the
  // final ads close.
  EXPECT_NE(run.runner->message().find("no interstitial or video is on screen"), std::string::npos)
      << run.runner->message();
}

}  // namespace
}  // namespace vesk
