#include "career/newspaper_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// 8 pixels a character, 10-pixel rows.
int Width(const std::string& s) {
  return static_cast<int>(s.size()) * 8;
}

TEST(NewspaperLayout, SecondGameIssueIsTheWeek) {
  std::mt19937 rng(1);
  NewspaperIssue s;
  const int days[] = {0, 6, 7, 76, 77, 91, 200};
  const int issues[] = {0, 0, 1, 10, 11, 11, 11};
  for (size_t i = 0; i < std::size(days); ++i) {
    ChooseNewspaperIssue(s, 1, false, days[i], rng);
    EXPECT_EQ(s.issue, issues[i]) << days[i];
  }
  EXPECT_EQ(NewspaperIssuePicture(1, 0), 152);
  EXPECT_EQ(NewspaperIssuePicture(1, 11), 158);
  EXPECT_EQ(NewspaperIssuePicture(1, 12), 0);
  EXPECT_EQ(NewspaperIssuePicture(0, 4), 10);
  EXPECT_EQ(NewspaperIssuePicture(0, 5), 0);
}

TEST(NewspaperLayout, FirstGameIssues) {
  std::mt19937 rng(1);
  NewspaperIssue amiga;
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    ChooseNewspaperIssue(amiga, 0, false, 3, rng);
    seen.push_back(amiga.issue);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));

  // DOS: one draw a day, redrawn once when it repeats the issue; the same seed gives the same draws.
  std::mt19937 a(42);
  std::mt19937 b(42);
  NewspaperIssue dos;
  ChooseNewspaperIssue(dos, 0, true, 5, a);
  int r = static_cast<int>(b() % 5);
  if (r == 0) r = static_cast<int>(b() % 5);
  EXPECT_EQ(dos.issue, r);
  EXPECT_EQ(dos.lastIssueDay, 5);
  const std::mt19937 before = a;
  ChooseNewspaperIssue(dos, 0, true, 5, a);
  EXPECT_EQ(dos.issue, r) << "a second visit the same day keeps the issue";
  EXPECT_EQ(a, before) << "and draws nothing";
  ChooseNewspaperIssue(dos, 0, true, 6, a);
  EXPECT_EQ(dos.lastIssueDay, 6);
}

TEST(NewspaperLayout, AdsAreMeasuredWithTheirContinuationsAndRules) {
  const std::vector<AdText> parts = {{"CARB", "Four barrels\nOnly\n\t$60"}, {"LONG TITLE HERE!", "\tright"}};
  const std::vector<AdText> cars = {{"Car", ""}};
  const AdsLayout l = LayoutAds(parts, cars, 10, Width);
  ASSERT_EQ(l.positions.size(), 3u);
  // Header 20 + rule 3, then the first ad: title row, two description rows.
  EXPECT_EQ(l.positions[0].top, 23);
  EXPECT_EQ(l.positions[0].bottom, 53);
  // Gap of 6 rows between ads: 4 blank, the rule, 1 blank.
  EXPECT_EQ(l.positions[1].top, 59);
  EXPECT_EQ(l.positions[1].bottom, 69);
  EXPECT_EQ(l.partsHeight, 69);
  EXPECT_EQ(l.positions[2].top, 69 + 23);
  EXPECT_TRUE(l.positions[2].isCar);
  EXPECT_EQ(l.height, 69 + 23 + 10);
  EXPECT_EQ(l.rules, (std::vector<int>{21, 57, 69 + 21}));
  // The continuation stands on its row at the title column; a long title pushes it right.
  bool sawOnly = false;
  bool sawRight = false;
  for (const AdTextRow& t : l.texts) {
    if (t.text == "$60") {
      EXPECT_EQ(t.x, 96);
      EXPECT_EQ(t.y, 43);
      sawOnly = true;
    }
    if (t.text == "right") {
      EXPECT_EQ(t.x, 16 * 8 + 5);
      EXPECT_EQ(t.y, 59);
      sawRight = true;
    }
    if (t.header) {
      EXPECT_EQ(t.x, (192 - Width(t.text)) / 2);
    }
  }
  EXPECT_TRUE(sawOnly && sawRight);
  EXPECT_EQ(l.partPages, 1);
  EXPECT_EQ(l.carPages, 1);

  // No part ads: the section is its header and rule only.
  const AdsLayout none = LayoutAds({}, cars, 10, Width);
  EXPECT_EQ(none.partsHeight, 23);
  EXPECT_EQ(none.partPages, 1);
}

// However long an ad's text, every ad lies inside the measured picture, and every page of a
// section shows some of it.
TEST(NewspaperLayout, TallAdsStayInsideThePictureAndNoPageIsBlank) {
  std::vector<AdText> parts;
  for (int i = 0; i < 30; ++i) parts.push_back({"PART", "a\nb\nc\nd\ne\nf\ng\nh"});
  const AdsLayout l = LayoutAds(parts, {{"Car", "x\ny"}}, 10, Width);
  for (const AdPosition& p : l.positions) EXPECT_LE(p.bottom, l.height);
  EXPECT_EQ(l.partPages, (l.partsHeight + 189) / 190);
  for (int page = 1; page <= l.partPages + l.carPages; ++page) {
    int scroll = 0;
    const int top = AdsViewTop(page, l.partPages, l.partsHeight, l.height, scroll);
    bool shows = false;
    for (const AdPosition& p : l.positions) shows |= p.top < top + 190 && p.bottom > top;
    EXPECT_TRUE(shows) << "page " << page;
  }
}

TEST(NewspaperLayout, PagesAndScrollingStayInTheirSection) {
  // Parts 500 rows (3 pages), cars from 500 to 700.
  int scroll = 0;
  EXPECT_EQ(AdsViewTop(0, 3, 500, 700, scroll), 0);
  EXPECT_EQ(AdsViewTop(2, 3, 500, 700, scroll), 190);
  // The last parts page is pulled up to end with the section.
  EXPECT_EQ(AdsViewTop(3, 3, 500, 700, scroll), 310);
  EXPECT_EQ(scroll, -70);
  scroll = 100;
  EXPECT_EQ(AdsViewTop(3, 3, 500, 700, scroll), 310);
  EXPECT_EQ(scroll, -70);
  scroll = -20;
  EXPECT_EQ(AdsViewTop(1, 3, 500, 700, scroll), 0);
  EXPECT_EQ(scroll, 0);
  // Cars: never above the section, never past the end.
  scroll = -40;
  EXPECT_EQ(AdsViewTop(4, 3, 500, 700, scroll), 500);
  EXPECT_EQ(scroll, 0);
  scroll = 60;
  EXPECT_EQ(AdsViewTop(4, 3, 500, 700, scroll), 510);
  EXPECT_EQ(scroll, 10);
  // A cars section shorter than a page starts at its top.
  scroll = 0;
  EXPECT_EQ(AdsViewTop(4, 3, 500, 560, scroll), 500);
}

TEST(NewspaperLayout, AdAtYFindsTheAdUnderTheRow) {
  const std::vector<AdPosition> ads = {{0, 23, 53, false}, {1, 59, 69, false}, {0, 92, 102, true}};
  EXPECT_EQ(AdAtY(ads, 23, 0), 0);
  EXPECT_EQ(AdAtY(ads, 52, 0), 0);
  EXPECT_EQ(AdAtY(ads, 53, 0), -1) << "the gap between ads";
  EXPECT_EQ(AdAtY(ads, 58, 0), -1);
  EXPECT_EQ(AdAtY(ads, 59, 0), 1);
  EXPECT_EQ(AdAtY(ads, 0, 92), 2);
  EXPECT_EQ(AdAtY(ads, 0, 0), -1);
  EXPECT_EQ(AdAtY({}, 10, 0), -1);
}

}  // namespace
