/*
 * Pins the second game's bay layouts to fixed coordinates. BuildHm2BayLayout gives the Amiga
 * sprites and per-part screw lists, and BuildHm2DosBayLayout gives the DOS pictures and one flat
 * screw array. As the test names and comments read, the four arguments are the engine size, the
 * manifold class, the carburettor kind and the mount count. Out-of-range arguments are expected to
 * clamp rather than read past a table.
 */
#include "garage/bay/hm2_bay_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flattens the screws to {x, y} pairs, so a whole list is compared in one expectation and a
// failure prints every point.
std::vector<std::vector<int>> Points(const std::vector<Hm2BayScrew>& screws) {
  std::vector<std::vector<int>> out;
  for (const Hm2BayScrew& s : screws) out.push_back({s.x, s.y});
  return out;
}

// Also requires visible, so a hidden sprite at the right place still fails.
void ExpectSprite(const Hm2BaySprite& s, int picture, int x, int y) {
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.pictureId, picture);
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
}

using Pts = std::vector<std::vector<int>>;

TEST(Hm2BayLayoutTest, AmigaSingleTwoBarrelOnAV6) {
  // Only mount 0 is drawn, with its two screws and its filter. Slot 1 stays hidden.
  const Hm2BayLayout l = BuildHm2BayLayout(0, 0, 0, 1);
  ExpectSprite(l.engine, 8, 79, 68);
  ExpectSprite(l.manifold, 12, 124, 75);
  EXPECT_EQ(Points(l.manifoldScrews), (Pts{{135, 89}, {182, 89}, {130, 103}, {186, 103}}));
  ExpectSprite(l.carburetors[0], 14, 100, 61);
  EXPECT_EQ(Points(l.carburetorScrews[0]), (Pts{{143, 101}, {170, 101}}));
  ExpectSprite(l.filters[0], 15, 144, 65);
  EXPECT_FALSE(l.carburetors[1].visible);
  EXPECT_EQ(l.plug.x, 65);
  EXPECT_EQ(l.looseWire.y, 111);
}

TEST(Hm2BayLayoutTest, AmigaSuperchargerHasSixScrewsAndNoCarburetors) {
  // Class 8 takes six manifold screws and no carburettors at all, even though kind 1 is passed.
  const Hm2BayLayout l = BuildHm2BayLayout(2, 8, 1, 0);
  ExpectSprite(l.engine, 21, 79, 58);
  ExpectSprite(l.manifold, 31, 124, 62);
  EXPECT_EQ(Points(l.manifoldScrews),
            (Pts{{139, 68}, {180, 68}, {136, 82}, {184, 82}, {131, 107}, {188, 107}}));
  for (int j = 0; j < 3; ++j) {
    EXPECT_FALSE(l.carburetors[j].visible);
    EXPECT_FALSE(l.filters[j].visible);
    EXPECT_TRUE(l.carburetorScrews[j].empty());
  }
}

TEST(Hm2BayLayoutTest, AmigaTripleTwoBarrelOnASmallV8) {
  const Hm2BayLayout l = BuildHm2BayLayout(1, 2, 0, 3);
  ExpectSprite(l.manifold, 20, 124, 65);
  // Slots 0 and 1 share picture 13, one 15 px below the other (y 49 to 64, screws 72 to 87). Slot
  // 2 uses picture 23, and only it has a filter.
  ExpectSprite(l.carburetors[0], 13, 137, 49);
  ExpectSprite(l.carburetors[1], 13, 137, 64);
  ExpectSprite(l.carburetors[2], 23, 104, 62);
  EXPECT_EQ(Points(l.carburetorScrews[0]), (Pts{{146, 72}, {173, 72}}));
  EXPECT_EQ(Points(l.carburetorScrews[1]), (Pts{{146, 87}, {173, 87}}));
  EXPECT_EQ(Points(l.carburetorScrews[2]), (Pts{{147, 102}, {174, 102}}));
  EXPECT_FALSE(l.filters[0].visible);
  EXPECT_FALSE(l.filters[1].visible);
  ExpectSprite(l.filters[2], 15, 139, 46);
}

TEST(Hm2BayLayoutTest, AKindTheClassHasNoPlaceForLeavesEveryCarburetorOut) {
  for (int kind : {1, 2}) {
    const Hm2BayLayout l = BuildHm2BayLayout(0, 0, kind, 1);
    EXPECT_FALSE(l.carburetors[0].visible) << kind;
    EXPECT_TRUE(l.carburetorScrews[0].empty()) << kind;
  }
  // Out-of-range inputs are clamped, never read past a table.
  const Hm2BayLayout wild = BuildHm2BayLayout(-4, 99, -1, 7);
  EXPECT_EQ(wild.manifold.pictureId, 31);
}

TEST(Hm2BayLayoutTest, AThirdFilterOnTheLastFilteredClassTakesTheTablesLastHeight) {
  // No manifold of class 6 has a third mount, but the layout must hold for one: its third filter
  // stands at the height of the class's second (manifold 53, filter 5 above it), not past the table.
  for (int kind : {1, 2}) {
    const Hm2BayLayout l = BuildHm2BayLayout(1, 6, kind, 3);
    ASSERT_TRUE(l.carburetors[2].visible) << kind;
    ExpectSprite(l.filters[1], 15, 144, 48);
    ExpectSprite(l.filters[2], 15, 144, 48);
  }
}

TEST(Hm2BayLayoutTest, DosSingleTwoBarrelOnAV6) {
  const Hm2DosBayLayout l = BuildHm2DosBayLayout(0, 0, 0, 1);
  // Unused DOS slots have picture 0 and screw (0, 0). Screws 0 to 2 belong to the engine and
  // manifold, and screw 3 to carburettor 0.
  EXPECT_EQ((std::vector<int>{l.engine.pictureId, l.engine.x, l.engine.y}), (std::vector<int>{1061, 49, 59}));
  EXPECT_EQ((std::vector<int>{l.manifold.pictureId, l.manifold.x, l.manifold.y}),
            (std::vector<int>{1065, 80, 61}));
  EXPECT_EQ((std::vector<int>{l.screws[0].x, l.screws[0].y, l.screws[1].x, l.screws[1].y, l.screws[2].x,
                              l.screws[2].y}),
            (std::vector<int>{147, 144, 75, 90, 132, 90}));
  EXPECT_EQ((std::vector<int>{l.carburetors[0].pictureId, l.carburetors[0].x, l.carburetors[0].y}),
            (std::vector<int>{1069, 104, 41}));
  EXPECT_EQ((std::vector<int>{l.screws[3].x, l.screws[3].y}), (std::vector<int>{100, 66}));
  EXPECT_EQ(l.carburetors[1].pictureId, 0);
  EXPECT_EQ((std::vector<int>{l.screws[4].x, l.screws[4].y}), (std::vector<int>{0, 0}));
  EXPECT_EQ((std::vector<int>{l.plugAnchor.x, l.plugAnchor.y}), (std::vector<int>{150, 175}));
}

TEST(Hm2BayLayoutTest, DosEnginesAndTheSuperchargerPicture) {
  struct Case {
    int size, x, y;
  };
  // The engine picture is 1061 plus the size. The supercharger picture 1208 at x 79 and screw 2 at
  // (155, 90) stay the same for every size.
  for (const Case& c : {Case{0, 49, 59}, Case{1, 50, 59}, Case{2, 38, 55}}) {
    const Hm2DosBayLayout l = BuildHm2DosBayLayout(c.size, 8, 0, 0);
    EXPECT_EQ(l.engine.pictureId, 1061 + c.size);
    EXPECT_EQ(l.engine.x, c.x);
    EXPECT_EQ(l.engine.y, c.y);
    EXPECT_EQ(l.manifold.pictureId, 1208);
    EXPECT_EQ(l.manifold.x, 79);
    EXPECT_EQ((std::vector<int>{l.screws[2].x, l.screws[2].y}), (std::vector<int>{155, 90}));
    EXPECT_EQ(l.carburetors[0].pictureId, 0);
  }
  // A mount count beyond the class's places reads no point of another class.
  const Hm2DosBayLayout l = BuildHm2DosBayLayout(1, 6, 1, 3);
  EXPECT_EQ(l.carburetors[1].pictureId, 1070);
  EXPECT_EQ(l.carburetors[2].pictureId, 0);
}

TEST(Hm2BayLayoutTest, ScrewHeights) {
  // Both height functions are pinned at out-of-range inputs too: Hm2BayScrewHeight(-3) gives 6,
  // Hm2BayScrewHeightAt(-1) gives 2 and Hm2BayScrewHeightAt(9) gives 4.
  EXPECT_EQ((std::vector<int>{Hm2BayScrewHeight(0), Hm2BayScrewHeight(1), Hm2BayScrewHeight(2),
                              Hm2BayScrewHeight(-3)}),
            (std::vector<int>{2, 4, 6, 6}));
  EXPECT_EQ((std::vector<int>{Hm2BayScrewHeightAt(-1), Hm2BayScrewHeightAt(2), Hm2BayScrewHeightAt(3),
                              Hm2BayScrewHeightAt(9)}),
            (std::vector<int>{2, 6, 4, 4}));
}

}  // namespace
