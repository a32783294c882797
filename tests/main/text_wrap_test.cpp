#include "main/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WrapLines, BreaksEachLongLineWhereAReaderExpects) {
  const struct {
    const char* text;
    size_t columns;
    const char* wrapped;
  } cases[] = {
      {"fits\nas it is\n", 8, "fits\nas it is\n"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one  two", 4, "one\ntwo"},                                   // the spaces at a break go
      {"trailing    ", 8, "trailing"},                               // no empty line for spaces alone
      {"  /home/ann/games/hm\n", 12, "  /home/ann/\n  games/hm\n"},  // a path, after a slash, indented
      {"HM1AMIGA_DISK2.adf", 8, "HM1AMIGA\n_DISK2.a\ndf"},           // no place to break: at the column
      {"a\n\nb c d", 3, "a\n\nb c\nd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapLines(c.text, c.columns), c.wrapped);
  }
}

}  // namespace
