/*
 * Tests of the command-line parser: each test runs argument lists through ParseCommandLine and
 * checks the options it sets, the warnings for arguments it cannot match, and the output and early
 * exit of --version and --help. Later arguments override earlier ones, and --version or --help
 * ends the parse.
 */
#include "main/options.h"

#include <gtest/gtest.h>

namespace {

// Puts a program name in front, as argv carries one, so that every listed argument is parsed as an
// option.
ParsedCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quernwick");
  return ParseCommandLine(args);
}

// A scale of 0 means none was given. A given scale that is not a positive number, or a later
// --original-size, gives 1.
TEST(OptionsTest, ScaleRules) {
  struct Case {
    std::vector<std::string> args;
    int scale;
  } cases[] = {
      {{}, 0},
      {{"--scale"}, 0},  // last argument: matches nothing
      {{"--scale", "3"}, 3},
      {{"--scale", "0"}, 1},
      {{"--scale", "-3"}, 1},
      {{"--scale", "x"}, 1},
      {{"--original-size", "--scale", "3"}, 3},
      {{"--scale", "3", "--original-size"}, 1},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine p = Parse(c.args);
    EXPECT_FALSE(p.exitNow);
    EXPECT_EQ(p.options.scale, c.scale) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionsTest, FlagsAndLaterOverridesEarlier) {
  const ParsedCommandLine p = Parse(
      {"--fullscreen", "--windowed", "--mute", "-config", "--selftest-save", "--hm2", "--dos", "--bogus"});
  const StartupOptions& o = p.options;
  EXPECT_EQ(o.fullscreen, 0);
  EXPECT_TRUE(o.mute);
  EXPECT_TRUE(o.showSetup);
  EXPECT_TRUE(o.selfTest);
  EXPECT_TRUE(o.gameGiven);
  EXPECT_EQ(o.game, 1);
  EXPECT_TRUE(o.dos);
  EXPECT_FALSE(o.debug);

  EXPECT_EQ(Parse({"--hm2", "--hm1"}).options.game, 0);
  EXPECT_EQ(Parse({"--windowed", "--fullscreen"}).options.fullscreen, 1);
  EXPECT_EQ(Parse({"--help"}).options.fullscreen, -1);
}

// With two dashes, config is not the setup flag, and a bare word is not taken as a folder. A
// --scale with nothing after it gets its own warning.
TEST(OptionsTest, EachUnmatchedArgumentGetsOneWarningAndIsIgnored) {
  const ParsedCommandLine p = Parse({"--config", "--mute", "game-folder", "--config", "--scale"});
  EXPECT_TRUE(p.options.mute);
  EXPECT_FALSE(p.options.showSetup);
  EXPECT_EQ(p.options.scale, 0);
  EXPECT_EQ(p.warnings, (std::vector<std::string>{
                            "warning: unknown option --config ignored; --help lists the options",
                            "warning: unknown option game-folder ignored; --help lists the options",
                            "warning: unknown option --config ignored; --help lists the options",
                            "warning: --scale without a number ignored",
                        }));
  EXPECT_TRUE(Parse({"-config", "--scale", "2", "--hm1", "--dos"}).warnings.empty());
}

// Whichever of --version and --help comes first decides the output.
TEST(OptionsTest, VersionAndHelpStopParsing) {
  EXPECT_EQ(Parse({"--version", "--help"}).output, "Quernwick 0.7.0\n");
  EXPECT_EQ(Parse({"--help", "--version"}).output, UsageText("quernwick"));
  EXPECT_EQ(Parse({"-h"}).output, UsageText("quernwick"));
  EXPECT_TRUE(Parse({"--mute", "--version"}).exitNow);
  EXPECT_EQ(UsageText("qw").substr(0, 28), "Usage: qw [options]\nOptions:");
}

}  // namespace
