#include "data/formats/toml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TomlTextTest, WellFormedUtf8PassesAndTheFirstBadSequenceIsFound) {
  const struct {
    std::string text;
    size_t bad;
  } cases[] = {
      {"", std::string::npos},
      {"plain ascii\n", std::string::npos},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x81 \xf4\x8f\xbf\xbf",
       std::string::npos},              // 2, 3, 4 bytes, U+10FFFF
      {"ab\xe7", 2},                    // a cut-off sequence at the end
      {"a\xe7' = 1", 1},                // a lead byte followed by ASCII
      {"\x80", 0},                      // a lone continuation byte
      {"x\xc0\xaf", 1},                 // overlong '/'
      {"\xe0\x80\xaf", 0},              // overlong three-byte form
      {"\xed\xa0\x80", 0},              // a surrogate
      {"\xf0\x80\x80\xaf", 0},          // overlong four-byte form
      {"\xf4\x90\x80\x80", 0},          // above U+10FFFF
      {"ok \xf5\x80\x80\x80", 3},       // no such lead byte
      {"\xe2\x82\xac\xe2\x82\x41", 3},  // a bad third byte after a good character
  };
  for (const auto& c : cases) EXPECT_EQ(FindInvalidUtf8(c.text), c.bad) << c.text;
}

TEST(TomlTextTest, NestingCountsBracketsOutsideStringsAndComments) {
  const struct {
    std::string text;
    int depth;
  } cases[] = {
      {"a = 1\n", 0},
      {"[[zones]]\nrect = [1, 2, 3, 4]\n", 2},
      {"a = [[1, 2], {b = [3]}]\n", 3},
      {"a = \"[[[[\" # [[[[\nb = '{{{{'\n", 0},
      {"a = \"\\\"[[\"\n", 0},  // an escaped quote does not end the string
      {"a = \"\"\"\n[[[\n\"\"\"\nb = '''{{{'''\n", 0},
      {"a = \"open\nb = [1]\n", 1},  // a string left open ends with its line
      {"a = ]]]][\n", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TomlNestingDepth(c.text), c.depth) << c.text;

  EXPECT_EQ(TomlTextProblem("a = [[[1]]]\n"), "");
  EXPECT_EQ(TomlTextProblem("a = " + std::string(kMaxTomlNesting, '[')), "");
  EXPECT_EQ(TomlTextProblem("a = " + std::string(kMaxTomlNesting + 1, '[')), "nested deeper than 32 levels");
  EXPECT_EQ(TomlTextProblem("a = '\xff'"), "not UTF-8 at byte 5");
}

}  // namespace
