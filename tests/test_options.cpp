// The command line's edge values: what a device may report (a safe area with no width, a
// device scale of 0 or below) is taken for offscreen runs, and refused where it cannot hold.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"

namespace vesk {
namespace {

// The arguments leave out the program name, which the test puts in front.
struct OptionCase {
  std::vector<std::string> args;
  const char* error;  // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup and prints the arguments in place of the
// struct's raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << ' ';
}

class OptionEdgeTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionEdgeTest, AcceptsOrNamesTheArgument) {
  std::vector<std::string> args = {"vesk"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  // The pointers lead into the strings of args, so args must be complete by now: growing it later
  // could move the strings and leave argv dangling.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Options o;
  std::string error;
  bool ok = parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
  EXPECT_EQ(error, GetParam().error);
  // The result and the message must agree: success exactly when the error is empty.
  EXPECT_EQ(ok, error.empty());
}

// Zero is allowed for a side of the safe area but not of the screen. A scale of -1.5 passes
// although --monkey comes after it, so the offscreen rule cannot be judged until the later
// arguments are read. A scale of -2000 is refused even with --script, with the same message as
// nan.
INSTANTIATE_TEST_SUITE_P(
    Edges, OptionEdgeTest,
    ::testing::Values(
        OptionCase{{"--safe-area", "0x2340"}, ""}, OptionCase{{"--safe-area", "1080x0"}, ""},
        OptionCase{{"--safe-area", "-1x2340"},
                   "--safe-area: expected WIDTHxHEIGHT, got \"-1x2340\""},
        OptionCase{{"--screen", "0x2340"}, "--screen: expected WIDTHxHEIGHT, got \"0x2340\""},
        OptionCase{{"--script", "s.vsk", "--dpi-scale", "0"}, ""},
        OptionCase{{"--dpi-scale", "-1.5", "--monkey", "1"}, ""},
        OptionCase{{"--dpi-scale", "0"},
                   "--dpi-scale: 0 or below is only for offscreen runs (--script, --monkey)"},
        OptionCase{{"--script", "s.vsk", "--dpi-scale", "nan"},
                   "--dpi-scale: expected a number, got \"nan\""},
        OptionCase{{"--script", "s.vsk", "--dpi-scale", "-2000"},
                   "--dpi-scale: expected a number, got \"-2000\""},
        OptionCase{{"--fps", "0"}, "--fps: expected a positive number, got \"0\""}));

TEST(Options, AZeroWideSafeAreaReachesTheRunAsGiven) {
  std::string a0 = "vesk", a1 = "--safe-area", a2 = "0x2340";
  char* argv[] = {a0.data(), a1.data(), a2.data()};
  Options o;
  std::string error;
  ASSERT_TRUE(parse_options(3, argv, o, error)) << error;
  // A zero width must not read as no safe area given: the optional is set, with x as the width and
  // y as the height.
  ASSERT_TRUE(o.safe_area.has_value());
  EXPECT_EQ(o.safe_area->x, 0);
  EXPECT_EQ(o.safe_area->y, 2340);
}

}  // namespace
}  // namespace vesk
