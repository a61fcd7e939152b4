// The command line of qvxhost.exe: what each option sets, and the usage
// errors that end the program with status 2.
#include "options.h"

#include <gtest/gtest.h>

namespace qvxhost {
namespace {

// An empty argument list is valid. ASSERT_TRUE ends the test when parsing fails, before `o` is
// dereferenced.
TEST(Options, DefaultsAreTheDemoWithTheDefaultAddOn) {
  std::string error;
  const auto o = ParseOptions({}, &error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->start, Options::Start::Demo);
  EXPECT_TRUE(o->addons.empty());
  EXPECT_FALSE(o->noAddons);
  EXPECT_FALSE(o->script);
  EXPECT_FALSE(o->batch);
  EXPECT_EQ(o->hostVersion, 1200000);
  EXPECT_EQ(o->workWidth, 800);
  EXPECT_EQ(o->workHeight, 600);
}

// One command line carries the options that can stand together. --demo, --empty and --no-addons
// are absent because they conflict with --layout or --addon, which would make the whole parse
// fail.
TEST(Options, EveryOptionSetsItsField) {
  std::string error;
  const auto o = ParseOptions({"--layout", "a.json", "--addon", "x.dll", "--addon", "y.dll", "--script", "-",
                               "--batch", "--host-version", "1100098", "--workarea", "640x480", "--screenshot",
                               "s.png", "--menu", "&Advanced Varnel"},
                              &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->start, Options::Start::Layout);
  EXPECT_EQ(o->layoutPath, "a.json");
  // A repeated --addon adds to the list in command line order, whereas a second --script is an
  // error.
  EXPECT_EQ(o->addons, (std::vector<std::string>{"x.dll", "y.dll"}));
  EXPECT_EQ(o->script, "-");
  EXPECT_TRUE(o->batch);
  EXPECT_EQ(o->hostVersion, 1100098);
  EXPECT_EQ(o->workWidth, 640);
  EXPECT_EQ(o->workHeight, 480);
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_EQ(o->menus, (std::vector<std::string>{"&Advanced Varnel"}));
}

TEST(Options, UsageErrorsNameWhatIsWrong) {
  // Each case pairs an argument list with the complete message expected, so rewording a message in
  // the parser means changing it here too. A second --layout gets the exclusion message, not a
  // "given twice" one. "800" has no height and 50x50 is below the minimum of 100, yet both get the
  // same --workarea message.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
      {{"--layout"}, "--layout needs a file name"},
      {{"--demo", "--empty"}, "--demo, --empty and --layout exclude each other"},
      {{"--empty", "--layout", "a.json"}, "--demo, --empty and --layout exclude each other"},
      {{"--layout", "a.json", "--layout", "b.json"}, "--demo, --empty and --layout exclude each other"},
      {{"--host-version", "new"}, "--host-version needs a whole number of 0 or more"},
      {{"--host-version", "-1"}, "--host-version needs a whole number of 0 or more"},
      {{"--workarea", "800"}, "--workarea needs WIDTHxHEIGHT in pixels, each from 100 to 4000"},
      {{"--workarea", "50x50"}, "--workarea needs WIDTHxHEIGHT in pixels, each from 100 to 4000"},
      {{"--script", "a.qvs", "--script", "b.qvs"}, "--script is given twice"},
      {{"--no-addons", "--addon", "x.dll"}, "--no-addons and --addon exclude each other"},
      {{"--menu"}, "--menu needs the text of a menu option"},
  };
  // `error` is new for each case, so a message left by an earlier one cannot satisfy the
  // comparison. The argument lists must not be empty, since `args.front()` labels a failure.
  for (const auto& [args, reason] : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, &error)) << args.front();
    EXPECT_EQ(error, reason) << args.front();
  }
}

// WantsHelp takes the raw arguments and needs no successful parse: "--layout" followed by "--help"
// counts as a request. In the check of the help text, the two spaces put before each option keep a
// mention after a single space from passing as its entry.
TEST(Options, HelpIsAskedForAnywhereOnTheLine) {
  EXPECT_TRUE(WantsHelp({"--help"}));
  EXPECT_TRUE(WantsHelp({"--demo", "-h"}));
  EXPECT_FALSE(WantsHelp({"--demo"}));
  // A value that reads like the option is still a request for help: nothing
  // is started, which is the safe reading.
  EXPECT_TRUE(WantsHelp({"--layout", "--help"}));
  // Every option of the usage line is explained.
  for (const char* option : {"--demo", "--empty", "--layout", "--addon", "--no-addons", "--script", "--batch",
                             "--host-version", "--workarea", "--screenshot", "--menu", "--help"})
    EXPECT_NE(std::string(kHelp).find(std::string("  ") + option), std::string::npos) << option;
}

}  // namespace
}  // namespace qvxhost
