#include "garage/bay/bay_layout.h"

#include <gtest/gtest.h>

#include "data/formats/art_source.h"

namespace {

// Every picture 10 x 20, except the short DOS wire (292) at 10 x 8.
SDL_Rect FixedSize(int id) {
  return SDL_Rect{0, 0, 10, id == 292 ? 8 : 20};
}

class BayLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { SetArtSource(ART_AMIGA); }
  static BayLayout Layout(int engine, int manifold, ArtSource art) {
    SetArtSource(art);
    BayParts parts;
    parts.engineCode = engine;
    parts.manifoldKind = manifold;
    return BuildBayLayout(parts, FixedSize);
  }
};

bool Same(SDL_Point a, SDL_Point b) {
  return a.x == b.x && a.y == b.y;
}
bool Same(SDL_Rect a, SDL_Rect b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(BayLayoutTest, AmigaV6WithATwoBarrelManifold) {
  const BayLayout l = Layout(0, 0, ART_AMIGA);
  EXPECT_EQ(l.placements[0].pictureId, 289);
  EXPECT_TRUE(Same(l.placements[0].rect, SDL_Rect{48, 136, 10, 20}));  // stands on (48, 156)
  EXPECT_EQ(l.placements[1].pictureId, 332);
  EXPECT_TRUE(Same(l.placements[1].rect, SDL_Rect{80, 56, 10, 20}));   // stands on (80, 76)
  EXPECT_TRUE(Same(l.placements[2].rect, SDL_Rect{104, 36, 10, 20}));  // anchored at (104, 56)
  EXPECT_EQ(l.placements[kBayWireAttached].pictureId, 293);
  EXPECT_EQ(l.placements[kBayWireDetached].pictureId, 292);
  EXPECT_TRUE(Same(l.placements[kBayWireAttached].rect, SDL_Rect{138, 138, 10, 20}));
  EXPECT_TRUE(Same(l.screws[0], {171, 129}));
  EXPECT_TRUE(Same(l.screws[1], {98, 75}));
  EXPECT_TRUE(Same(l.screws[2], {155, 75}));
  EXPECT_TRUE(Same(l.screws[3], {122, 52}));
  for (int s = 6; s < 9; ++s) EXPECT_TRUE(Same(l.screws[s], {-100, -100})) << s;
}

TEST_F(BayLayoutTest, DosV6WithATwoBarrelManifold) {
  const BayLayout l = Layout(0, 0, ART_DOS_FIRST);
  EXPECT_TRUE(Same(l.placements[0].rect, SDL_Rect{120, 77, 10, 20}));  // hangs from (120, 77)
  EXPECT_TRUE(Same(l.placements[1].rect, SDL_Rect{152, 65, 10, 20}));
  EXPECT_TRUE(Same(l.screws[0], {203, 121}));
  EXPECT_TRUE(Same(l.screws[1], {162, 83}));
  EXPECT_TRUE(Same(l.screws[2], {238, 83}));
  // Slot 0 (index 4, (90, 70)) plus the first and second screw offsets of kind 0, less 2 in x.
  EXPECT_TRUE(Same(l.screws[3], {194, 78}));
  EXPECT_TRUE(Same(l.screws[6], {205, 78}));
  // The two wire pictures hang from different anchors by their height.
  EXPECT_TRUE(Same(l.placements[kBayWireAttached].rect, SDL_Rect{171, 122, 10, 20}));
  EXPECT_TRUE(Same(l.placements[kBayWireDetached].rect, SDL_Rect{160, 131, 10, 8}));
}

TEST_F(BayLayoutTest, ManifoldClassesPickTheirAnchorsPicturesAndScrew) {
  struct Case {
    int engine, manifold;
    int manifoldPicture;
    SDL_Point slot0, slot1, slot2;  // Amiga anchors, screen
    int screw2x;
  };
  const Case cases[] = {
      // Class 0 on a small V8: index 5 for slot 0, the outer manifold screw.
      {1, 0, 331, {111, 51}, {104, 51}, {80, 56}, 177},
      // Kind 3 (class 2, three mounts): anchors 7, 8, 9 in a row, the inner screw.
      {1, 3, 333, {80, 56}, {104, 56}, {128, 56}, 155},
      // Kind 2 (class 3, two mounts): anchors 10 and 11, slot 2 takes index 12.
      {1, 2, 329, {88, 51}, {128, 51}, {88, 52}, 177},
      // Kinds 4..8 share a picture; anchors 12 and 13, slot 2 clamped to 13.
      {4, 6, 328, {88, 52}, {128, 52}, {128, 52}, 177},
      // Engine codes outside 0..8 are big V8s.
      {-1, 1, 330, {104, 51}, {80, 56}, {104, 56}, 177},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifold);
    const BayLayout l = Layout(c.engine, c.manifold, ART_AMIGA);
    EXPECT_EQ(l.placements[1].pictureId, c.manifoldPicture);
    const SDL_Point got[3] = {{l.placements[2].rect.x, l.placements[2].rect.y + 20},
                              {l.placements[3].rect.x, l.placements[3].rect.y + 20},
                              {l.placements[4].rect.x, l.placements[4].rect.y + 20}};
    EXPECT_TRUE(Same(got[0], c.slot0));
    EXPECT_TRUE(Same(got[1], c.slot1));
    EXPECT_TRUE(Same(got[2], c.slot2));
    EXPECT_EQ(l.screws[2].x, c.screw2x);
  }
  EXPECT_EQ(Layout(99, 0, ART_AMIGA).placements[0].pictureId, 291);
  EXPECT_TRUE(Same(Layout(99, 0, ART_AMIGA).placements[0].rect, SDL_Rect{38, 145, 10, 20}));
}

TEST_F(BayLayoutTest, AMissingPictureSitsAtItsAnchorWithNoSize) {
  SetArtSource(ART_AMIGA);
  const BayLayout l = BuildBayLayout(BayParts{}, [](int) { return SDL_Rect{0, 0, 0, 0}; });
  EXPECT_TRUE(Same(l.placements[1].rect, SDL_Rect{80, 76, 0, 0}));
}

TEST_F(BayLayoutTest, ScrewsOfEachPartByPictureSet) {
  for (ArtSource art : {ART_AMIGA, ART_DOS_FIRST}) {
    SetArtSource(art);
    const bool dos = art == ART_DOS_FIRST;
    const int parts[9] = {0, 1, 1, 2, 3, 4, 2, 3, 4};
    for (int s = 0; s < 9; ++s) {
      EXPECT_EQ(PartOfScrew(s), parts[s]) << s;
      EXPECT_EQ(IsScrewUsed(s), s < 6 || dos) << s;
    }
    EXPECT_EQ(ScrewCountOfPart(3), dos ? 2 : 1);
    EXPECT_EQ(ScrewOfPart(4, 1), 8);
    EXPECT_EQ(ScrewOfPart(1, 1), 2);
    EXPECT_EQ(CarbSlotOfScrew(2), -1);
    EXPECT_EQ(CarbSlotOfScrew(7), 1);
  }
  SetArtSource(ART_AMIGA);
  EXPECT_TRUE(Same(ScrewZoneRect({100, 50}), SDL_Rect{98, 37, 10, 16}));
  SetArtSource(ART_DOS_FIRST);
  EXPECT_TRUE(Same(ScrewZoneRect({100, 50}), SDL_Rect{100, 37, 6, 16}));
}

}  // namespace
