#include "racing_fixture.h"

namespace {

constexpr SDL_Rect kClip{0, 4, 320, 84};

class RacingRoadsideTest : public RacingTest {
 protected:
  // One DOS shape of kind 0 with a single line {x 2, y 0, length 3, colour 4} at every size.
  void OneLineShape(int kinds = 1) {
    std::vector<DosShape> shapes(kinds);
    for (DosShape& shape : shapes)
      for (int size = 0; size < 8; ++size) shape.push_back({DosShapeLine{2, 0, 3, 4}});
    racing->DosShapesRef() = shapes;
  }
};

TEST_F(RacingRoadsideTest, DosShapesMirrorAboutTheirAnchorAndStayInTheClip) {
  Make(0, ART_DOS_FIRST);
  OneLineShape();
  const uint32_t white = hmrace::DosRoadColor(0, 4, true);
  for (int facing : {-1, 1}) {
    Fill(kBlack);
    SDL_LockSurface(racing->GetViewSurface());
    racing->DrawShape(0, 100, 50, 0, facing, kClip);
    // Kinds, sizes and colours outside the lists draw nothing.
    racing->DrawShape(1, 100, 60, 0, facing, kClip);
    racing->DrawShape(0, 100, 60, 8, facing, kClip);
    racing->DrawShapeSpan(0, 319, 70, 16, kClip);
    racing->DrawShapeSpan(0, 319, 88, 4, kClip);
    SDL_UnlockSurface(racing->GetViewSurface());
    EXPECT_EQ(ColumnsOf(50, white),
              (facing < 0 ? std::vector<int>{95, 96, 97, 98} : std::vector<int>{102, 103, 104, 105}));
    EXPECT_EQ(CountOf(white), 4);
  }
}

// The mirror bands draw on the mirror's ground row moved to the surface, inside the strip of their
// game: the first game's DOS strip starts at column 242, the second game's at 240.
TEST_F(RacingRoadsideTest, MirrorBandsDrawTheirShapesInTheirStrip) {
  const uint32_t white = hmrace::DosRoadColor(0, 4, true);
  Make(0, ART_DOS_FIRST);
  OneLineShape(23);
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  // A left Object800 at the left edge 239, facing right: columns 241..244 of surface row 34 - 14.
  racing->DrawDosMirrorRowObjects(1, 239, 300, 236, 310, 34, 24, hmrace::ObjectBit::Object800, 0, 0);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(20, white), (std::vector<int>{242, 243, 244}));
  EXPECT_EQ(CountOf(white), 3);

  Make(1, ART_DOS_SECOND);
  OneLineShape(23);
  Place(hmrace::RaceKind::Road, 20);
  SetPlane(hmrace::TrackPlane::HazardPos, 30, 30, 4);
  MirrorBandRef band;
  band.segment = 30;
  band.groundY = 34;
  band.archTop = 24;
  band.leftEdge = 239;
  band.rightEdge = 279;
  band.leftOuter = 236;
  band.rightOuter = 290;
  band.farSide = 300;
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  // The right post faces left; the hazard at a quarter across faces left too.
  racing->DrawHm2DosMirrorRowObjects(1, band, hmrace::ObjectBit::Object1000, hmrace::ObjectBit::Post,
                                     hmrace::SegmentFlag::Side);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(20, white), (std::vector<int>{241, 242, 243, 244, 245, 246, 247, 274, 275, 276, 277}));
}

TEST_F(RacingRoadsideTest, SceneryMaskAndPictureCacheWithoutPictures) {
  Make(1, ART_DOS_SECOND);
  Place(hmrace::RaceKind::Grudge, 20);
  EXPECT_EQ(racing->SceneryRaceMask(), 0x2u);
  racing->SetCruising(true);
  EXPECT_EQ(racing->SceneryRaceMask(), 0u);
  // A DOS picture that cannot be made is kept as missing and draws nothing.
  EXPECT_EQ(racing->GetDosPicture(2047), nullptr);
  EXPECT_EQ(racing->GetDosPicture(2047), nullptr);
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawScaledDosPicture(2047, 100, 50, 9, 0, kClip);
  racing->DrawDosOverhead(100, 200, 20, 60, 5, 2, 0x2000, false, kClip);
  SDL_UnlockSurface(racing->GetViewSurface());
  // Posts two columns wide on each side and the beam two rows deep.
  const uint32_t red = hmrace::DosRoadColor(0, 10, true);
  EXPECT_EQ(ColumnsOf(40, red), (std::vector<int>{98, 99, 201, 202}));
  EXPECT_EQ(ColumnsOf(20, red).size(), 101u + 4u);
}

TEST_F(RacingRoadsideTest, ArchNeedsWidthForItsPostsAndItsBanner) {
  Make(0);
  hmrace::RowProjection row;
  row.xLeft = 100;
  row.xRight = 103;
  row.yTop = 20;
  row.y = 60;
  Fill(kBlack);
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawArch(row, 0x1000, 3);
  SDL_UnlockSurface(racing->GetViewSurface());
  const uint32_t red = Rgb(180, 32, 32);
  EXPECT_EQ(CountOf(red), 0);
  row.xRight = 108;
  SDL_LockSurface(racing->GetViewSurface());
  racing->DrawArch(row, 0x1000, 3);
  SDL_UnlockSurface(racing->GetViewSurface());
  EXPECT_EQ(ColumnsOf(40, red), (std::vector<int>{100, 101, 107, 108}));
  EXPECT_EQ(ColumnsOf(20, red).size(), 9u);
}

}  // namespace
