#include <gtest/gtest.h>

#include <vector>

#include "race/racing_fixture.h"

namespace {

using hmrace::RaceKind;
using hmrace::SegmentFlag;
using hmrace::TrackPlane;

// The second game's road race on cleared planes, the viewer at segment 300 looking along a straight
// road: row i shows segment 301 + i.
class RacingTerrain : public RacingTest {
 protected:
  void SetUp() override { Make(1); }

  void Frame(int heading = 0) {
    Place(RaceKind::Hm2Road, 300, 2400, heading);
    farRow = Project();
    Fill(kBlack);
  }
  void HillSides(bool hillAhead) {
    for (int r = hmrace::kProjectedRows - 1; r >= 1; --r) racing->DrawHm2HillSides(r, hillAhead);
  }
  std::vector<uint32_t> View() const {
    std::vector<uint32_t> v;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 320; ++x) v.push_back(Pixel(x, y));
    return v;
  }
  int CountIn(uint32_t colour, int x0, int x1) const {
    int n = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  uint32_t Bank() const { return racing->Hm2PaletteColor(17, 0); }

  int farRow = 0;
};

TEST_F(RacingTerrain, BanksRiseOnlyWhereTheGroundIsNotLevelWithTheRoad) {
  SetPlane(TrackPlane::RightGround, 0, 1119, 2000);
  Frame();
  HillSides(false);
  EXPECT_EQ(CountIn(Bank(), 0, 159), 0);  // level on the left
  EXPECT_GT(CountIn(Bank(), 160, 319), 500);
  for (int y = 86; y < 120; ++y) EXPECT_EQ(Pixel(300, y), kBlack) << y;  // cut at row 85
}

TEST_F(RacingTerrain, ATurnHarderThan99DegreesHidesTheBankOnThatSide) {
  for (int heading : {-100, 100}) {
    SetPlane(TrackPlane::LeftGround, 0, 1119, heading < 0 ? 0 : 2000);
    SetPlane(TrackPlane::RightGround, 0, 1119, heading < 0 ? 2000 : 0);
    Frame(heading);
    HillSides(false);
    const std::vector<uint32_t> oneBank = View();
    ASSERT_GT(CountOf(Bank()), 0);
    SetPlane(TrackPlane::LeftGround, 0, 1119, 2000);
    SetPlane(TrackPlane::RightGround, 0, 1119, 2000);
    Frame(heading);
    HillSides(false);
    EXPECT_EQ(View(), oneBank) << heading;
  }
}

TEST_F(RacingTerrain, ABridgeEndingAtTheFarRowGetsAFarGateThereAndOneGoingOnDoesNot) {
  for (int lastSegment : {315, 600}) {
    ClearPlanes();
    SetPlane(TrackPlane::Flags, 301, lastSegment, SegmentFlag::NarrowB);
    Frame();
    for (int r = hmrace::kProjectedRows - 1; r >= 1; --r) racing->DrawHm2Bridge(r);
    const hmrace::RowProjection& far = racing->GetRow(14);
    const int top = far.yRoad - 4 * (far.yRoad - far.yEye);
    const uint32_t red = racing->Hm2PaletteColor(15, 0);
    // The far gate's right post stands on the far row's right edge, where no chord reaches.
    EXPECT_EQ(Pixel(far.xRight, (top + far.yRoad) / 2) == red, lastSegment == 315) << lastSegment;
    EXPECT_EQ(Pixel(racing->GetRow(13).xRight, (top + far.yRoad) / 2), red);  // the gate of row 13
  }
}

TEST_F(RacingTerrain, TheDropWallHasAPostAtEveryOtherSegmentFromWhereTheDropStarts) {
  Make(1, ART_DOS_SECOND);
  SetPlane(TrackPlane::RightObjects, 305, 1000, 0x8000);
  SetPlane(TrackPlane::Flags, 301, 1000, SegmentFlag::Dash);
  Frame();
  racing->DrawRoadsideObjects(farRow);
  const uint32_t rail = Rgb(170, 170, 170);
  const uint32_t railEdge = Rgb(85, 85, 85);
  // The drop starts at segment 305 (row 4): rows 5, 7, 9 (segments 306, 308, 310) put a post on the
  // row before them, rows 6 and 8 do not.
  for (int r = 5; r <= 9; ++r) {
    const hmrace::RowProjection& a = racing->GetRow(r - 1);
    const int h = 30 / (r + 1);
    const int y = (a.yHalf + a.yRoad) / 2;
    EXPECT_EQ(Pixel(a.xRightVerge - h + 1, y) == rail, r % 2 == 1) << r;
    if (r % 2 == 1) {
      // With DOS pictures the post's sides are lines in the darker edge colour.
      EXPECT_EQ(Pixel(a.xRightVerge - h, y), railEdge) << r;
      EXPECT_EQ(Pixel(a.xRightVerge, y), railEdge) << r;
      EXPECT_NE(Pixel(a.xRightVerge - h - 1, y), railEdge) << r;
    }
  }
}

}  // namespace
