// The offscreen script runner: commands, expectations, their messages and exit codes, frame
// counts, and the trace file.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backends/sdl/png.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/services/audio.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"
#include "engine/services/services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tools/runner.h"

namespace vesk {
namespace {

// Does what the fixture scene's controls ask and remembers what the frames showed it.
class RunnerProbe : public Component {
 public:
  VESK_COMPONENT(RunnerProbe)
  Ref<UiLabel> label;
  int presses = 0;
  int updates = 0;
  // Starts outside the slider's range of 0 to 1, so a value that never arrived can't pass for one
  // that did.
  float volume = -1;
  std::vector<long> back_frames;
  // The frame on which a change arrived, and whether it was a pause or a resume.
  std::vector<std::pair<long, bool>> pauses;

  // Counts before it does anything else, so the first press writes "Pressed 1" and plays effect 1,
  // the second "Pressed 2" and effect 2. The numbers let a script check how many presses there
  // were and in what order.
  void Press() {
    ++presses;
    if (UiLabel* l = label.get()) l->set_text("Pressed " + std::to_string(presses));
    services().audio->play_effect(Clip{}, presses);
  }
  // Always effect 9, which keeps it apart from the first eight presses.
  void Beep() { services().audio->play_effect(Clip{}, 9); }
  void Quit() { services().device->quit(); }
  void Visit() { services().device->open_url("https://example.com/help"); }
  // Quotes, a tab, a control character and a byte that is not UTF-8: the trace must escape them.
  void Say() { log_info("probe says \"hi\"\tthere\x01\xff"); }
  void Volume(float v) { volume = v; }

  // Looks at the back key on every update, so a press that lasted two frames would leave two
  // entries.
  void on_update() override {
    ++updates;
    if (world().back_pressed()) back_frames.push_back(world().frame_count());
  }
  void on_pause(bool paused) override { pauses.emplace_back(world().frame_count(), paused); }
};
// Scripts reach these operations by name. Volume is registered as taking an argument, and the
// tests rely on that: the runner refuses `call RunnerProbe.Volume` without a value and `call
// RunnerProbe.Press 1` with one.
VESK_TYPE(RunnerProbe, VESK_FIELD(label), VESK_OP(Press), VESK_OP(Beep), VESK_OP(Quit),
          VESK_OP(Visit), VESK_OP(Say), VESK_OP_ARG(Volume))

// Two of these live in the fixture, so `call` cannot pick one.
class RunnerTwin : public Component {
 public:
  VESK_COMPONENT(RunnerTwin)
  void Ping() {}
};
VESK_TYPE(RunnerTwin, VESK_OP(Ping))

// A flag array of the test's own, standing in for the game's.
std::vector<bool>& test_flags() {
  static std::vector<bool> flags(3);
  return flags;
}
// Count, read and write, in that order. The two accessors index without a check, and the tests
// expect the runner to refuse 3 and -1 as out of range. The cast to bool turns the proxy that
// vector<bool> returns into a plain value.
const ScriptFlags kTestFlags{
    [](World&) { return static_cast<int>(test_flags().size()); },
    [](World&, int i) { return static_cast<bool>(test_flags()[static_cast<size_t>(i)]); },
    [](World&, int i, bool on) { test_flags()[static_cast<size_t>(i)] = on; }};

const std::string kContent = std::string(VESK_SOURCE_DIR) + "/tests/data/content";

// Prepares options only; the runner itself is built on first use. A test that wants another fps,
// scene or trace file must therefore change options_ before it calls run(), runner(), world() or
// probe().
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setting is global to the process, which is why TearDown has to switch it back.
    set_log_quiet(true);
    // A parameterised test's name holds a '/', which would make the folder a nested one
    // whose parent nobody removes.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // StopsWithItsLineAndCode/3 becomes StopsWithItsLineAndCode_3.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes that run side by side out of each other's folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("vesk_runner_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::create_directories(dir_);
    options_.scene = "runner_probe";
    options_.screen = {108, 192};
    options_.cache = (dir_ / "cache").string();
    test_flags().assign(3, false);
  }
  // The runner goes first, so that the files it holds open in the folder are closed before the
  // folder is removed. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    runner_.reset();
    set_log_quiet(false);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Builds and starts the runner on the first call and returns the same one afterwards, so several
  // run() calls in a test continue in one world. A failed start is reported but doesn't stop the
  // test.
  ScriptRunner& runner() {
    if (!runner_) {
      runner_ = std::make_unique<ScriptRunner>(options_, kContent, open_memory_store());
      runner_->use_flags("flag", kTestFlags);
      runner_->use_flags("consent", ScriptFlags{});  // none: the game's must not leak in
      EXPECT_TRUE(runner_->start());
    }
    return *runner_;
  }
  // The name given here is the one the expected messages begin with, as in t.vsk:2.
  ScriptResult run(std::string_view script) { return runner().run(script, "t.vsk"); }
  World& world() { return *runner().engine().world; }
  // Dereferences the result of find, so it must not be used once a script has destroyed the probe.
  RunnerProbe& probe() { return *world().find<RunnerProbe>(); }

  std::filesystem::path dir_;
  Options options_;
  std::unique_ptr<ScriptRunner> runner_;
};

// Runs the commands in one script, then looks at the probe, the drop-down, the flags and the
// device directly. The second half matters: it shows that the passing expectations weren't merely
// agreeing with the runner's own records.
TEST_F(RunnerTest, MainCommandsDriveTheSceneAndTheirExpectationsPass) {
  const char* script = R"(# every command that changes something, then its check
frames 1
tap Press
expect text Title "Pressed 1"
tap Canvas/Press             # a path names the same object
expect text Canvas/Title "Pressed 2"
expect sounds 1 2
select Language 2
expect text Language/Caption "Nihongo"
slide Volume 0.25
store coins 7
expect store coins 7
call RunnerProbe.Visit
expect url "https://example.com/help"
call RunnerProbe.Say
expect log "probe says \"hi\""
expect active Sleeper 0
expect active Sleeper/Inner 0
expect active Press 1
expect pos Right/Item 10 20 3
expect pos Left/Item 0 0.005 0
flag 2 1
expect flag 2 1
expect flag 0 0
network off
expect scene runner_probe
mark done
)";
  ASSERT_EQ(run(script), kScriptPassed) << runner().message();
  EXPECT_TRUE(runner().message().empty());
  EXPECT_EQ(probe().presses, 2);
  EXPECT_FLOAT_EQ(probe().volume, 0.25f);
  EXPECT_EQ(world().find_active("Language")->get<UiDropdown>()->value, 2);
  // The write came through kTestFlags into the test's own array.
  EXPECT_TRUE(test_flags()[2]);
  EXPECT_FALSE(runner().engine().device->network_reachable());
  EXPECT_EQ(world().frame_count(), 1);  // only `frames` and `wait` run frames
}

// A script that must not pass, with the exact result it gives. The code separates an expectation
// that wasn't met, kScriptFailed, from a script that can't be carried out, kScriptError.
struct BadScript {
  const char* script;
  ScriptResult code;
  const char* message;  // the whole message, or its start when it ends in "..."
};

// GoogleTest finds this by argument-dependent lookup and prints the script as the parameter,
// instead of the bytes of the struct.
void PrintTo(const BadScript& b, std::ostream* os) { *os << '"' << b.script << '"'; }

class RunnerFailureTest : public RunnerTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(RunnerFailureTest, StopsWithItsLineAndCode) {
  const BadScript& b = GetParam();
  EXPECT_EQ(run(b.script), b.code);
  std::string want = b.message;
  // The last three characters are cut off before comparing: "t.vsk:1: expected..." checks the
  // first 17 characters of the message and ignores the rest.
  if (want.ends_with("...")) {
    EXPECT_EQ(runner().message().substr(0, want.size() - 3), want.substr(0, want.size() - 3));
  } else {
    EXPECT_EQ(runner().message(), want);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Expectations, RunnerFailureTest,
    ::testing::Values(
        BadScript{"frames 1\nexpect text Title \"Bye\"\n", kScriptFailed,
                  "t.vsk:2: expected text \"Bye\" on Title, got \"Hello\""},
        BadScript{"expect text Volume \"x\"", kScriptFailed,
                  "t.vsk:1: expected text \"x\" on Volume, got no label there"},
        BadScript{"expect active Nobody 1", kScriptFailed,
                  "t.vsk:1: expected an object named Nobody, got none"},
        BadScript{"expect active Sleeper/Inner 1", kScriptFailed,
                  "t.vsk:1: expected Sleeper/Inner active, got inactive (a parent is inactive)"},
        BadScript{"expect active Press 0", kScriptFailed,
                  "t.vsk:1: expected Press inactive, got active"},
        BadScript{"expect pos Right/Item 10 20 4", kScriptFailed,
                  "t.vsk:1: expected Right/Item at 10 20 4, got 10 20 3"},
        BadScript{"expect pos Right/Item 10.02 20 3", kScriptFailed, "t.vsk:1: expected..."},
        BadScript{"expect scene other", kScriptFailed,
                  "t.vsk:1: expected scene other, got runner_probe"},
        BadScript{"expect store coins 5", kScriptFailed,
                  "t.vsk:1: expected store coins = 5, got 0"},
        BadScript{"expect flag 1 1", kScriptFailed, "t.vsk:1: expected flag 1 = 1, got 0"},
        BadScript{"expect quit", kScriptFailed, "t.vsk:1: expected quit, got still running"},
        BadScript{"expect url \"https://a.example/\"", kScriptFailed,
                  "t.vsk:1: expected url \"https://a.example/\" opened, got no urls opened"},
        BadScript{"call RunnerProbe.Visit\nexpect url \"https://example.com/\"", kScriptFailed,
                  "t.vsk:2: expected url \"https://example.com/\" opened, got "
                  "\"https://example.com/help\""},
        BadScript{"call RunnerProbe.Say\nexpect log \"never said\"", kScriptFailed,
                  "t.vsk:2: expected a log line containing \"never said\", got none among..."},
        BadScript{"expect music Windows 1", kScriptFailed,
                  "t.vsk:1: expected music Windows at volume 1, got no music player Windows so "
                  "far"}));

// The sounds have to match in number and order, and `expect sounds` without numbers means none at
// all. In the last row the first check uses up sound 1, so the second sees only sound 2.
INSTANTIATE_TEST_SUITE_P(
    Sounds, RunnerFailureTest,
    ::testing::Values(BadScript{"tap Press\nexpect sounds", kScriptFailed,
                                "t.vsk:2: expected sounds none, got 1"},
                      BadScript{"expect sounds 1", kScriptFailed,
                                "t.vsk:1: expected sounds 1, got none"},
                      BadScript{"tap Press\nexpect sounds 1 1", kScriptFailed,
                                "t.vsk:2: expected sounds 1 1, got 1"},
                      BadScript{"call RunnerProbe.Beep\ntap Press\nexpect sounds 1 9",
                                kScriptFailed, "t.vsk:3: expected sounds 1 9, got 9 1"},
                      // The window starts again after every `expect sounds`, passed or not.
                      BadScript{"tap Press\nexpect sounds 1\ntap Press\nexpect sounds 1 2",
                                kScriptFailed, "t.vsk:4: expected sounds 1 2, got 2"}));

INSTANTIATE_TEST_SUITE_P(
    BadLines, RunnerFailureTest,
    ::testing::Values(
        BadScript{"frames 1\n\n# a note\njump 3\n", kScriptError,
                  "t.vsk:4: unknown command \"jump\""},
        BadScript{"expect colour Title red", kScriptError,
                  "t.vsk:1: unknown expectation \"colour\""},
        BadScript{"frames -1", kScriptError, "t.vsk:1: frames: \"-1\" is not a frame count"},
        BadScript{"frames 100000001", kScriptError,
                  "t.vsk:1: frames: 100000001 is more frames than a run can play (at most "
                  "100000000)"},
        BadScript{"frames 99999999999999999999", kScriptError,
                  "t.vsk:1: frames: \"99999999999999999999\" is not a frame count"},
        // 1e18 s at 60 fps overflows int64: it once ran no frame at all and passed.
        BadScript{"wait 1e18\nexpect quit", kScriptError,
                  "t.vsk:1: wait: 1000000000000000000.000000 seconds is more frames than a run "
                  "can play (at most 100000000)"},
        BadScript{"frames 2 3", kScriptError, "t.vsk:1: expected `frames N`"},
        BadScript{"wait soon", kScriptError, "t.vsk:1: wait: \"soon\" is not a number of seconds"},
        BadScript{"expect text Title \"open", kScriptError, "t.vsk:1: a string is not closed"},
        BadScript{"expect text Title \"a\\n\"", kScriptError, "t.vsk:1: only..."},
        BadScript{"expect active Press yes", kScriptError, "t.vsk:1: expected 0 or 1, got \"yes\""},
        BadScript{"expect sounds one", kScriptError,
                  "t.vsk:1: expect sounds: \"one\" is not a sound number"},
        BadScript{"network maybe", kScriptError, "t.vsk:1: expected `network on` or `network off`"},
        BadScript{"slide Volume 1.5", kScriptError,
                  "t.vsk:1: slide: expected a value from 0 to 1, got \"1.5\""},
        BadScript{"shot out.txt", kScriptError, "t.vsk:1: shot: \"out.txt\" does not end in .png"},
        BadScript{"call NoSuchType.Go", kScriptError, "t.vsk:1: no component type NoSuchType"},
        BadScript{"call RunnerProbe.Nope", kScriptError,
                  "t.vsk:1: RunnerProbe has no operation Nope"},
        BadScript{"call RunnerProbe.Volume", kScriptError,
                  "t.vsk:1: RunnerProbe.Volume takes a value: `call RunnerProbe.Volume VALUE`"},
        BadScript{"call RunnerProbe.Press 1", kScriptError,
                  "t.vsk:1: RunnerProbe.Press takes no value"},
        BadScript{"call RunnerProbe.Volume loud", kScriptError,
                  "t.vsk:1: call: \"loud\" is not a number (nan and inf are)"},
        BadScript{"call RunnerProbe.Volume 1e39", kScriptError,  // no float holds it
                  "t.vsk:1: call: \"1e39\" is not a number (nan and inf are)"},
        BadScript{"call RunnerProbe.Volume 1 2", kScriptError,
                  "t.vsk:1: expected `call TYPE.OPERATION [VALUE]`"},
        BadScript{"destroy", kScriptError, "t.vsk:1: expected `destroy NAME [TYPE]`"},
        BadScript{"destroy Title Nope", kScriptError, "t.vsk:1: no component type Nope"},
        BadScript{"enable Press", kScriptError, "t.vsk:1: expected `enable NAME TYPE`"},
        BadScript{"disable Press Nope", kScriptError, "t.vsk:1: no component type Nope"},
        BadScript{"text Title", kScriptError, "t.vsk:1: expected `text NAME \"TEXT\"`"},
        BadScript{"expect music Windows loud", kScriptError,
                  "t.vsk:1: expect music: \"loud\" is not a volume"},
        BadScript{"call RunnerProbe", kScriptError,
                  "t.vsk:1: expected `call TYPE.OPERATION`, got \"RunnerProbe\""}));

// Lines that read correctly but ask for something the scene can't do at that moment. They end in
// kScriptError, not kScriptFailed, because no expectation was tested. A name that fits two objects
// is refused rather than resolved to the first, and with three flags the valid indexes are 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    CommandsThatCannotRun, RunnerFailureTest,
    ::testing::Values(
        BadScript{"tap Hidden", kScriptError,
                  "t.vsk:1: cannot tap Hidden: Canvas/Veil covers it at 540 860"},
        BadScript{"destroy Nobody", kScriptError, "t.vsk:1: no object named Nobody"},
        BadScript{"destroy Title UiButton", kScriptError, "t.vsk:1: Title has no UiButton"},
        BadScript{"disable Item UiLabel", kScriptError, "t.vsk:1: \"Item\" matches 2..."},
        BadScript{"text Press \"x\"", kScriptError, "t.vsk:1: Press has no label"},
        BadScript{"disable Press UiButton\ntap Press", kScriptError,
                  "t.vsk:2: Press has no active button"},
        BadScript{"destroy Probe RunnerProbe\ncall RunnerProbe.Press", kScriptError,
                  "t.vsk:2: no live RunnerProbe to call Press on"},
        BadScript{"tap Item", kScriptError,
                  "t.vsk:1: \"Item\" matches 2 objects (Canvas/Left/Item, Canvas/Right/Item); "
                  "name it by a longer path"},
        BadScript{"expect pos Item 0 0 0", kScriptError, "t.vsk:1: \"Item\" matches 2..."},
        BadScript{"tap Title", kScriptError, "t.vsk:1: Title has no active button"},
        BadScript{"tap Nobody", kScriptError, "t.vsk:1: no object named Nobody"},
        BadScript{"tap Sleeper/Inner", kScriptError,
                  "t.vsk:1: cannot tap Sleeper/Inner: it is not active"},
        BadScript{"call RunnerTwin.Ping", kScriptError,
                  "t.vsk:1: 2 live RunnerTwin components (Twins/A, Twins/B); `call` needs "
                  "exactly one"},
        BadScript{"select Language 3", kScriptError,
                  "t.vsk:1: option 3 of Language is out of range (3 options)"},
        BadScript{"select Volume 0", kScriptError, "t.vsk:1: Volume has no active drop-down"},
        BadScript{"slide Language 0", kScriptError, "t.vsk:1: Language has no active slider"},
        BadScript{"flag 3 1", kScriptError, "t.vsk:1: flag index 3 is out of range (3 flags)"},
        BadScript{"expect flag -1 0", kScriptError,
                  "t.vsk:1: flag index -1 is out of range (3 flags)"},
        BadScript{"consent 0 1", kScriptError, "t.vsk:1: the game registers no \"consent\" flags"},
        BadScript{"shot before.png", kScriptError, "t.vsk:1: shot: no frame has been drawn yet"},
        BadScript{"pause\nresume", kScriptError,
                  "t.vsk:2: pause and resume need a frame between them"}));

// The value reaches the operation as the float it names, the ones no control sends included.
TEST_F(RunnerTest, CallHandsItsValueToTheOperation) {
  // The infinities are included because `call` passes on what `slide` would refuse: that command
  // takes only 0 to 1.
  const std::pair<const char*, float> cases[] = {
      {"0.25", 0.25f}, {"-3", -3.0f}, {"1e38", 1e38f}, {"inf", INFINITY}, {"-inf", -INFINITY}};
  for (const auto& [text, value] : cases) {
    ASSERT_EQ(run(std::string("call RunnerProbe.Volume ") + text), kScriptPassed)
        << runner().message();
    // Exact equality is intended: the text has to arrive as the very float that the literal names.
    EXPECT_EQ(probe().volume, value) << text;
  }
  // Kept out of the table because NaN is not equal to itself, so the comparison in the loop could
  // never succeed.
  ASSERT_EQ(run("call RunnerProbe.Volume nan"), kScriptPassed) << runner().message();
  EXPECT_TRUE(std::isnan(probe().volume));
}

// Edits take effect at once, between frames, as the game's own would.
TEST_F(RunnerTest, EditsChangeTheSceneAtOnce) {
  // One script, in which later lines depend on earlier edits. The button is switched on again
  // before it is tapped, and Veil has to go before Hidden can be. Sounds 1 and 9 then show that
  // both taps arrived, the first through Press and the second through Beep.
  ASSERT_EQ(run("text Title \"Bye\"\n"
                "expect text Title \"Bye\"\n"
                "disable Press UiButton\n"
                "frames 1\n"
                "enable Press UiButton\n"
                "tap Press\n"
                "frames 1\n"
                "expect text Title \"Pressed 1\"\n"
                "destroy Veil\n"  // what covered Hidden is gone, and it takes taps again
                "tap Hidden\n"
                "frames 1\n"
                "expect sounds 1 9\n"
                "destroy Twins/A\n"  // one RunnerTwin left: `call` finds it
                "call RunnerTwin.Ping\n"
                "destroy Probe RunnerProbe\n"
                "expect active Probe 1\n"  // only the component went
                "frames 1"),
            kScriptPassed)
      << runner().message();
  // The object Probe is still there, as the script checked; only its component has gone.
  EXPECT_EQ(world().find<RunnerProbe>(), nullptr);
}

// What a script cannot hold is refused before anything runs, and the line saying so stays short
// however long the text that broke it.
TEST_F(RunnerTest, OutsizedOrBinaryScriptsAreRefusedInAShortLine) {
  struct Case {
    const char* name;
    std::string script;
    const char* says;
  };
  // The first script is built with an explicit length, since a plain C string would end at the NUL
  // inside it. The last is 17 times 1048576, or 17825792 bytes, and is refused as a whole, so its
  // message has no line number.
  const Case cases[] = {
      {"NUL in a name", std::string("frames 1\ntap Pre\0ss\n", 21), "t.vsk:2: a NUL byte"},
      {"a line of 100,000 characters", "frames 1\n" + std::string(100'000, 'x'),
       "t.vsk:2: the line is 100000 characters, more than the 65536 a line may hold"},
      {"an unknown word of 60,000 characters", std::string(60'000, 'y') + " 1\n",
       "t.vsk:1: unknown command \"yyy"},
      {"17 MB of zeros", std::string(size_t{17} << 20, '\0'), "t.vsk: the script is 17825792"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.script), kScriptError);
    // Calling rfind with position 0 asks whether the message starts with this text. The output is
    // cut to 300 characters so that a failure doesn't print a huge line.
    EXPECT_EQ(runner().message().rfind(c.says, 0), 0u) << runner().message().substr(0, 300);
    EXPECT_LT(runner().message().size(), 300u);
    // The cases share one world, so a frame run by any of them would still show here. The first
    // two scripts begin with a valid `frames 1`, which must not have been carried out.
    EXPECT_EQ(world().frame_count(), 0) << "ran before the bad line was found";
  }
}

TEST_F(RunnerTest, ABadLineStopsTheScriptBeforeAnythingRuns) {
  EXPECT_EQ(run("frames 5\ntap Press\nframes x\n"), kScriptError);
  EXPECT_EQ(runner().message(), "t.vsk:3: frames: \"x\" is not a frame count");
  EXPECT_EQ(world().frame_count(), 0);
  EXPECT_EQ(probe().presses, 0);
}

// Unlike a bad line, a failed expectation is only found while running: the two frames before it
// have happened, and the frames and the tap after it have not.
TEST_F(RunnerTest, AFailedExpectationStopsTheScript) {
  EXPECT_EQ(run("frames 2\nexpect scene elsewhere\nframes 5\ntap Press\n"), kScriptFailed);
  EXPECT_EQ(world().frame_count(), 2);
  EXPECT_EQ(probe().presses, 0);
}

TEST_F(RunnerTest, TapOnAButtonUnderAnOpenDropDownIsAnError) {
  // Opened directly on the component, because the scripts here have no command that leaves a list
  // open.
  world().find_active("Language")->get<UiDropdown>()->open();
  EXPECT_EQ(run("tap Press"), kScriptError);
  EXPECT_EQ(runner().message(),
            "t.vsk:1: cannot tap Press: the open list of Canvas/Language covers the screen");
  EXPECT_EQ(probe().presses, 0);
  // Choosing an option closes the list, as the player's choice does.
  EXPECT_EQ(run("select Language 1\ntap Press\nexpect text Language/Caption Deutsch"),
            kScriptPassed)
      << runner().message();
}

// At the given fps the script must run exactly this many frames.
struct WaitCase {
  double fps;
  const char* script;
  long frames;
};

class RunnerWaitTest : public RunnerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RunnerWaitTest, RunsTheFramesThatCoverTheTime) {
  const WaitCase& w = GetParam();
  // Has to come before run(), which builds the runner from these options.
  options_.fps = w.fps;
  ASSERT_EQ(run(w.script), kScriptPassed) << runner().message();
  EXPECT_EQ(world().frame_count(), w.frames);
  // Counts the updates as well, so a frame that advanced the counter without updating the scene
  // would be noticed.
  EXPECT_EQ(probe().updates, w.frames);
  // With no frame run there is no step to compare.
  if (w.frames > 0) {
    EXPECT_NEAR(world().frame_time(), 1 / w.fps, 1e-12);
  }
}

// The time is rounded up to whole frames: 0.7 s at 24 fps is 16.8 frames and gives 17, and 0.001 s
// still gives 1. A time that fits exactly must not gain a frame, so 0.1 s at 60 fps stays 6. The
// mixed script adds up to 2 + 30 + 1 = 33.
INSTANTIATE_TEST_SUITE_P(
    Frames, RunnerWaitTest,
    ::testing::Values(WaitCase{60, "wait 1", 60}, WaitCase{60, "wait 0.1", 6},
                      WaitCase{60, "wait 0.05", 3}, WaitCase{60, "wait 0.7", 42},
                      WaitCase{30, "wait 0.5", 15}, WaitCase{24, "wait 0.7", 17},
                      WaitCase{60, "wait 0.001", 1}, WaitCase{60, "wait 0", 0},
                      WaitCase{60, "frames 0", 0}, WaitCase{60, "frames 2\nwait 0.5\nframes 1", 33},
                      WaitCase{100, "wait 0.29", 29}));

// Frames 0 and 1 run first. Frame 2 receives both the back key and the pause, the second of the
// two requested frames is spent paused, frame 3 resumes, and frame 4 gets the second back key.
TEST_F(RunnerTest, BackAndPauseReachTheNextFrameOnly) {
  ASSERT_EQ(run("frames 2\nback\npause\nframes 2\nresume\nframes 1\nback\nframes 1"), kScriptPassed)
      << runner().message();
  // The frames while paused run nothing, not even the frame count: the resume is frame 3.
  EXPECT_EQ(probe().back_frames, (std::vector<long>{2, 4}));
  EXPECT_EQ(probe().pauses, (std::vector<std::pair<long, bool>>{{2, true}, {3, false}}));
}

// After the quit, `frames 10` and `wait 1` still succeed but add nothing, so the count stays at 2.
TEST_F(RunnerTest, NoFramesRunOnceTheGameQuit) {
  ASSERT_EQ(run("frames 2\ncall RunnerProbe.Quit\nframes 10\nwait 1\nexpect quit\ntap Press"),
            kScriptPassed)
      << runner().message();
  EXPECT_EQ(world().frame_count(), 2);
  EXPECT_EQ(probe().presses, 1);  // commands other than frames still run
}

// No frame runs in this script, so the commit can't have come from the frame loop.
TEST_F(RunnerTest, StoreWritesAreCommittedAtOnce) {
  ASSERT_EQ(run("store coins 12\nstore coins 13\n"), kScriptPassed) << runner().message();
  EXPECT_FALSE(runner().engine().store->has_pending());
  EXPECT_EQ(runner().engine().store->get("coins"), 13);
}

// The picture has the size set in options_.screen, 108 by 192.
TEST_F(RunnerTest, ShotSavesTheLastFrameAsPng) {
  std::string file = (dir_ / "frame.png").string();
  ASSERT_EQ(run("frames 2\nshot " + file), kScriptPassed) << runner().message();
  Image img;
  ASSERT_TRUE(read_png(file, img));
  EXPECT_EQ(img.w, 108);
  EXPECT_EQ(img.h, 192);
}

TEST_F(RunnerTest, TraceFileHoldsOneJsonObjectPerEvent) {
  // Set before the first run(), which is when the runner is created.
  options_.trace = (dir_ / "trace.jsonl").string();
  ASSERT_EQ(run("frames 1\nmark \"a \\\"b\\\" \\\\ c\"\ntap Press\ncall RunnerProbe.Say\n"
                "frames 1\nexpect scene nowhere"),
            kScriptFailed);
  runner_.reset();  // closes the file

  std::ifstream in(options_.trace);
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(in, line)) {
    nlohmann::json j;
    // The library's parser rejects raw control characters in strings and bytes that aren't UTF-8,
    // so this step also checks the escaping of what Say logs.
    ASSERT_NO_THROW(j = nlohmann::json::parse(line)) << line;
    ASSERT_TRUE(j.is_object()) << line;
    // On a missing key, operator[] of a non-const object adds a null, so the check fails with the
    // line shown instead of throwing.
    EXPECT_TRUE(j["frame"].is_number_integer()) << line;
    EXPECT_TRUE(j["t"].is_number()) << line;
    EXPECT_TRUE(j["ev"].is_string()) << line;
    events.push_back(std::move(j));
  }
  // Returns the first event of a kind, or null. The pointer leads into events, which must not grow
  // while it is in use.
  auto find = [&](std::string_view ev) -> const nlohmann::json* {
    for (const auto& j : events)
      if (j["ev"] == ev) return &j;
    return nullptr;
  };
  const nlohmann::json* loaded = find("scene_loaded");
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)["frame"], 0);  // before the first frame
  EXPECT_EQ((*loaded)["t"], 0);
  EXPECT_EQ((*loaded)["name"], "runner_probe");

  const nlohmann::json* mark = find("mark");
  ASSERT_TRUE(mark);
  // The runner has undone the script's escapes, and the JSON parser those of the trace, which
  // leaves plain quotes and one backslash.
  EXPECT_EQ((*mark)["text"], "a \"b\" \\ c");
  // Between two frames the world reads as the next frame.
  EXPECT_EQ((*mark)["frame"], 1);
  EXPECT_DOUBLE_EQ((*mark)["t"].get<double>(), 1.0 / 60);

  const nlohmann::json* sound = find("sound");
  ASSERT_TRUE(sound);
  EXPECT_EQ((*sound)["n"], 1);

  const nlohmann::json* log = find("log");
  ASSERT_TRUE(log);
  EXPECT_EQ((*log)["level"], "info");
  // The tab and the control character come back unchanged, while the byte 0xFF has been replaced
  // by U+FFFD, written here as its three UTF-8 bytes.
  EXPECT_EQ((*log)["text"], "probe says \"hi\"\tthere\x01\xEF\xBF\xBD");

  const nlohmann::json* failed = find("script_failed");
  ASSERT_TRUE(failed);
  EXPECT_EQ((*failed)["frame"], 2);
  EXPECT_DOUBLE_EQ((*failed)["t"].get<double>(), 2.0 / 60);
  EXPECT_EQ((*failed)["line"], 6);
}

// ---- the whole backend, as `vesk --script` runs it ----

class RunOffscreenTest : public RunnerTest {
 protected:
  // Goes through the whole backend instead of the fixture's runner. The paths stay the same within
  // a test, so a second call overwrites the script but finds the store that the first one left.
  int run_file(std::string_view script) {
    options_.script = (dir_ / "s.vsk").string();
    options_.store = (dir_ / "store.sqlite").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // run_offscreen reads it.
    std::ofstream(options_.script) << script;
    return run_offscreen(options_, kContent);
  }
};

// 0 is a pass, 1 an unmet expectation and 2 a script that can't be run. The second call also shows
// that the scene starts afresh: the title set by the first run is gone.
TEST_F(RunOffscreenTest, ExitCodes) {
  EXPECT_EQ(run_file("frames 3\ntap Press\nexpect text Title \"Pressed 1\"\n"), 0);
  EXPECT_EQ(run_file("expect text Title \"Pressed 1\"\n"), 1);
  EXPECT_EQ(run_file("press Title\n"), 2);
}

// The value can only come from the file, since the second run has its own engine and its script
// writes nothing.
TEST_F(RunOffscreenTest, TheStoreFileOutlivesTheRun) {
  ASSERT_EQ(run_file("store coins 4\nframes 1\n"), 0);
  EXPECT_EQ(run_file("expect store coins 4\n"), 0);
}

TEST_F(RunOffscreenTest, ASceneThatFailsToLoadExitsWith2) {
  options_.scene = "runner_broken";
  EXPECT_EQ(run_file("frames 1\n"), 2);
  options_.scene = "runner_nowhere";
  EXPECT_EQ(run_file("frames 1\n"), 2);
}

// A script that never ends is read no further than a script may hold.
TEST_F(RunOffscreenTest, AnEndlessScriptExitsWith2) {
  // Supplies zeros without end, so an attempt to read the whole file before checking its size
  // would never return.
  options_.script = "/dev/zero";
  EXPECT_EQ(run_offscreen(options_, kContent), 2);
}

TEST_F(RunOffscreenTest, AMissingScriptExitsWith2) {
  // Names a file in the test's own new folder, where nothing has created it.
  options_.script = (dir_ / "none.vsk").string();
  EXPECT_EQ(run_offscreen(options_, kContent), 2);
}

}  // namespace
}  // namespace vesk
