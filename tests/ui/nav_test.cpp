#include "ui/nav.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nav::Rect;

TEST(NavTest, CentresAreIntegerHalves) {
  const Rect r{10, 20, 7, 5};
  EXPECT_EQ(r.CenterX(), 13);
  EXPECT_EQ(r.CenterY(), 22);
  const std::vector<Rect> copied = nav::ToNavRects({{1, 2, 3, 4}, {-5, 6, 0, 9}});
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[1].x, -5);
  EXPECT_EQ(copied[1].h, 9);
}

TEST(NavTest, NearestCentreWinsAndTheEarlierOnATie) {
  // Centres at (105, 105), (55, 55), (155, 105), (55, 155).
  const std::vector<Rect> rects = {
      {100, 100, 10, 10}, {50, 50, 10, 10}, {150, 100, 10, 10}, {50, 150, 10, 10}};
  struct Case {
    int x, y, want;
  };
  for (const Case& c :
       std::vector<Case>{{104, 104, 0}, {0, 0, 1}, {300, 100, 2}, {55, 105, 0}, {130, 105, 0}}) {
    EXPECT_EQ(nav::FindNearest(rects, c.x, c.y), c.want) << c.x << "," << c.y;
  }
  EXPECT_EQ(nav::FindNearest({}, 10, 10), -1);
  // Three centres 50 away: the earliest. Far-apart coordinates do not overflow the squared distance.
  EXPECT_EQ(nav::FindNearest({{1000000000, 0, 0, 0}, {-1000000000, 0, 0, 0}}, 999999999, 1000000000), 0);
}

TEST(NavTest, DirectionScoresCountSidewaysOffsetDouble) {
  // The pointer at (100, 100).
  struct Case {
    const char* name;
    std::vector<Rect> rects;
    int dir;
    int want;
  };
  const std::vector<Case> cases = {
      // 30 up and 10 aside scores 50 and beats 10 up and 25 aside (60).
      {"up prefers in line", {{100, 60, 20, 20}, {115, 80, 20, 20}}, nav::kUp, 0},
      {"down", {{90, 140, 20, 20}, {90, 40, 20, 20}}, nav::kDown, 0},
      {"left", {{150, 90, 20, 20}, {40, 90, 20, 20}}, nav::kLeft, 1},
      // Nothing to the right: rects straight above and below do not count.
      {"right with nothing there", {{90, 20, 20, 20}, {90, 160, 20, 20}, {20, 90, 20, 20}}, nav::kRight, -1},
      // A centre on the pointer's own row is no candidate for up or down.
      {"same row is not up", {{150, 90, 20, 20}}, nav::kUp, -1},
      {"same row is not down", {{150, 90, 20, 20}}, nav::kDown, -1},
      {"equal scores keep the earlier", {{110, 40, 20, 20}, {70, 40, 20, 20}}, nav::kUp, 0},
      {"unknown direction", {{90, 20, 20, 20}}, 7, -1},
      {"empty list", {}, nav::kUp, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(nav::FindInDirection(c.rects, 100, 100, c.dir), c.want) << c.name;
}

}  // namespace
