#include "data/formats/classified_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// NUL-terminated lines, one after another.
std::vector<uint8_t> Lines(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& l : lines) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.push_back(0);
  }
  return bytes;
}

TEST(ClassifiedAd, HeaderBodyIndentAndPrice) {
  const std::vector<uint8_t> bytes =
      Lines({"0042 FORD``PICKUP", "Runs good", "+New tires", "$1200", "0007 NEXT", ""});
  size_t cursor = 0;
  PartMetadata_t ad;
  ASSERT_TRUE(ReadClassifiedAd(bytes, &cursor, &ad, 0));
  EXPECT_EQ(ad.code, 42);
  EXPECT_EQ(ad.header, "0042 FORD PICKUP");
  EXPECT_EQ(ad.text, "Runs good\n\tNew tires\n$1200");
  EXPECT_EQ(ad.price, 1200);

  // The next ad starts where this one ended; an empty line ends it without touching the price.
  PartMetadata_t next;
  next.price = 55;
  ASSERT_TRUE(ReadClassifiedAd(bytes, &cursor, &next, 0));
  EXPECT_EQ(next.code, 7);
  EXPECT_EQ(next.text, "");
  EXPECT_EQ(next.price, 55);
  EXPECT_EQ(cursor, bytes.size());
}

TEST(ClassifiedAd, LineLimitStopsBeforeTheNextLine) {
  const std::vector<uint8_t> bytes = Lines({"12 X", "A", "B", "C"});
  size_t cursor = 0;
  PartMetadata_t ad;
  ASSERT_TRUE(ReadClassifiedAd(bytes, &cursor, &ad, 2));
  EXPECT_EQ(ad.code, 12);
  EXPECT_EQ(ad.text, "A\nB");
  EXPECT_EQ(cursor, bytes.size() - 2);  // before "C"
}

TEST(ClassifiedAd, DataEndingInsideTheAdFails) {
  struct Case {
    std::vector<uint8_t> bytes;
    size_t cursor;
  };
  std::vector<uint8_t> unterminated = Lines({"0001 CAR", "no end"});
  unterminated.pop_back();  // the last line has no NUL
  const Case cases[] = {
      {Lines({"0001 CAR", "still going"}), 0},  // no empty or price line before the end
      {unterminated, 0},
      {Lines({"0001 CAR"}), 0},
      {Lines({"0001 CAR", ""}), 10},  // cursor at the end
      {{'0', '1'}, 0},                // header without NUL
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    size_t cursor = cases[i].cursor;
    PartMetadata_t ad;
    ad.header = "old";
    ad.text = "old";
    EXPECT_FALSE(ReadClassifiedAd(cases[i].bytes, &cursor, &ad, 0)) << i;
    EXPECT_TRUE(ad.header.empty()) << i;
    EXPECT_TRUE(ad.text.empty()) << i;
    EXPECT_EQ(cursor, cases[i].cursor) << i;
  }
}

TEST(ClassifiedAd, TextStaysWithinTheBuffer) {
  std::vector<std::string> lines = {"0003 LONG"};
  for (int i = 0; i < 30; ++i) lines.push_back(std::string(100, static_cast<char>('a' + i % 26)));
  lines.push_back("$9");
  const std::vector<uint8_t> bytes = Lines(lines);
  size_t cursor = 0;
  PartMetadata_t ad;
  ASSERT_TRUE(ReadClassifiedAd(bytes, &cursor, &ad, 0));
  EXPECT_LE(ad.text.size(), 2047u);
  // 20 lines of 100 with their breaks fit, the rest but the short price line is dropped.
  EXPECT_EQ(ad.text.size(), 20u * 101 - 1 + 3);
  EXPECT_EQ(ad.price, 9);
}

TEST(ClassifiedAd, CleaningAndNumbers) {
  std::string s = "+a```b";
  CleanAdText(s);
  EXPECT_EQ(s, "a `b");
  const std::vector<uint8_t> bytes = Lines({"CAR WITHOUT CODE", "Price $ 99999999999", ""});
  size_t cursor = 0;
  PartMetadata_t ad;
  ASSERT_TRUE(ReadClassifiedAd(bytes, &cursor, &ad, 0));
  EXPECT_EQ(ad.code, 0);
  EXPECT_EQ(ad.price, 2147483647);
  // The price line ends the ad: the empty line after it stays unread.
  EXPECT_EQ(cursor, bytes.size() - 1);

  const uint8_t text[] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(BoundedStrLen(text, 4), 2u);
  EXPECT_EQ(BoundedStrLen(text, 1), 1u);
}

TEST(ClassifiedAd, ByteRangeChecks) {
  std::string error = "unchanged";
  EXPECT_TRUE(CheckByteRange(0, "click x", 3, &error));
  EXPECT_TRUE(CheckByteRange(255, "click x", 3, &error));
  EXPECT_EQ(error, "unchanged");
  EXPECT_FALSE(CheckByteRange(256, "click x", 3, &error));
  EXPECT_EQ(error, "click x for car 3 must be between 0 and 255.");
  EXPECT_FALSE(CheckByteRange(-1, "gas cap click y", 24, &error));
  EXPECT_EQ(error, "gas cap click y for car 24 must be between 0 and 255.");
  EXPECT_FALSE(CheckByteRange(300, "click y", 0, nullptr));
}

TEST(ClassifiedAd, SplitNulStrings) {
  const std::vector<uint8_t> bytes = {'a', 'b', 0, 0, 'c', 0, 'd', 'e'};
  using Strings = std::vector<std::string>;
  EXPECT_EQ(SplitNulStrings(bytes, 0, bytes.size()), (Strings{"ab", "", "c", "de"}));
  EXPECT_EQ(SplitNulStrings(bytes, 4, 6), (Strings{"c"}));
  // The end cuts a string; an end past the data is the data's end.
  EXPECT_EQ(SplitNulStrings(bytes, 0, 1), (Strings{"a"}));
  EXPECT_EQ(SplitNulStrings(bytes, 6, 100), (Strings{"de"}));
  EXPECT_TRUE(SplitNulStrings(bytes, 5, 5).empty());
  EXPECT_TRUE(SplitNulStrings(bytes, 9, 100).empty());
}

}  // namespace
