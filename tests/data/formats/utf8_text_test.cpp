#include "data/formats/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8TextTest, WellFormedTextPassesAndTheFirstBadSequenceIsFound) {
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

}  // namespace
