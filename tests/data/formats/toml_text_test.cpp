#include "data/formats/toml_text.h"

#include <gtest/gtest.h>

#include <optional>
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

TEST(TomlTextTest, AnEmptyArrayUsedAsATableIsFound) {
  const struct {
    std::string text;
    std::optional<std::string> key;
  } cases[] = {
      {"a = []\na.b = 1\n", "a"},
      {"a = [ # none\n]\n[a.b]\n", "a"},
      {"x = {a = [], a.b = 1}\n", "a"},
      {"[t]\n'a' = []\n[[ \"a\" . b ]]\n", "a"},
      {"\"\\u0061\" = []\nc.d = 1\n", "\\u0061"},  // an escape: every name could be meant
      {"a = []\n\"\\u0061\".b = 1\n", "a"},
      {"\"\" = []\n\"\".b = 1\n", ""},
      // Arrays with something in them, dots in values, strings and comments are no keys.
      {"a = [1]\na.b = 1\n", std::nullopt},
      {"a = []\nb.a = 1\nc = 1.5\n", std::nullopt},
      {"a = []\nb = \"a.b\" # a.b\nc = '''\na.b = 1'''\n", std::nullopt},
      {"known_opponents = []\n[[spares.tires]]\ntype = 1\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindEmptyArrayUsedAsTable(c.text), c.key) << c.text;
  EXPECT_EQ(TomlTextProblem("a = []\na.b = 1"), "\"a\" is an empty array and is used as a table");
}

TEST(TomlTextTest, BinaryNumbersOfMoreThan62DigitsAreFound) {
  const struct {
    std::string text;
    size_t at;
  } cases[] = {
      {"a = 0b" + std::string(62, '1') + "\n", std::string::npos},
      {"a = 0b" + std::string(63, '0') + "\n", 4},  // leading zeros count: the place value overflows
      {"a = 0b" + std::string(62, '1') + "_" + "\nb = 0b1_" + std::string(62, '1'), 74},
      {"a = 0b" + std::string(31, '1') + "_" + std::string(31, '1') + "\n", std::string::npos},
      {"a = 0x" + std::string(70, '1') + "\n", std::string::npos},
  };
  for (const auto& c : cases) EXPECT_EQ(FindLongBinaryNumber(c.text), c.at) << c.text;
  EXPECT_EQ(TomlTextProblem("a = 0b" + std::string(63, '1')),
            "a binary number of more than 62 digits at byte 4");
}

}  // namespace
