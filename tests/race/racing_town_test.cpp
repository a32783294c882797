#include <gtest/gtest.h>

#include "race/racing_fixture.h"

namespace {

using hmrace::ObjectBit;
using hmrace::RaceKind;
using hmrace::SegmentFlag;
using hmrace::TrackPlane;

constexpr uint32_t kFacade = Rgb(153, 153, 153);
constexpr uint32_t kDark = Rgb(51, 51, 51);
constexpr uint32_t kLight = Rgb(238, 238, 238);

// The first game's town on cleared planes, the viewer at segment 100 on a straight street: row i
// shows segment 101 + i. Row 4 lies at y 57 with its left edge at 60 and its left shoulder at 16; row
// 5 at y 55 with its shoulder at 42.
class RacingTown : public RacingTest {
 protected:
  void SetUp() override {
    Make(0);
    SetPlane(TrackPlane::Flags, 0, 300, SegmentFlag::City);
    Place(RaceKind::Drag, 100);
    racing->SetCruising(true);
  }
  void Draw() {
    const int far = Project();
    Fill(0);
    racing->DrawTownBlocks(far);
  }
  // Rows of column x in colour.
  int RowsOf(int x, uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < 120; ++y) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
};

TEST_F(RacingTown, FacadesLineTheStreetOnlyWhileCruising) {
  SetPlane(TrackPlane::LeftObjects, 0, 300, ObjectBit::BuildingFront);
  Draw();
  EXPECT_GT(RowsOf(30, kFacade), 5);
  EXPECT_GT(RowsOf(300, kFacade), 5);  // every segment has a facade on both sides
  for (int y = 0; y < 120; ++y) {
    EXPECT_TRUE((y >= 4 && y <= 85) || Pixel(30, y) == 0u) << y;
  }
  racing->SetCruising(false);
  Draw();
  EXPECT_EQ(CountOf(0u), 320 * 120);
}

TEST_F(RacingTown, AnUpperStoreyIsHalfAsTallWithoutTheUpperBit) {
  SetPlane(TrackPlane::LeftObjects, 0, 300, ObjectBit::BuildingFront);
  Draw();
  const int half = RowsOf(29, kLight);
  const int facade = RowsOf(29, kFacade);
  SetPlane(TrackPlane::LeftObjects, 0, 300, ObjectBit::BuildingFront | ObjectBit::BuildingUpper);
  Draw();
  const int full = RowsOf(29, kLight);
  EXPECT_GT(half, 2);
  EXPECT_NEAR(full, 2 * half, 1);
  EXPECT_NEAR(full, facade + 1, 1);  // the storey shares the facade's top row
}

TEST_F(RacingTown, ACrossStreetLeavesADarkGapWithAKerbInsteadOfABuilding) {
  SetPlane(TrackPlane::LeftObjects, 0, 300, ObjectBit::BuildingFront | ObjectBit::BuildingEnd);
  SetPlane(TrackPlane::RightObjects, 0, 300, ObjectBit::BuildingFront);
  SetPlane(TrackPlane::Flags, 105, 105, SegmentFlag::City | SegmentFlag::Side);  // row 4
  Draw();
  for (int x : {30, 290}) {
    EXPECT_EQ(Pixel(x, 46), kDark) << x;
    EXPECT_EQ(Pixel(x, 55), kDark) << x;
    EXPECT_EQ(Pixel(x, 56), kLight) << x;  // the kerb, just above the road row
    EXPECT_EQ(Pixel(x, 57), 0u) << x;
  }
  // Where the gap ends the buildings go on, their ends dark with BuildingEnd.
  EXPECT_EQ(Pixel(70, 50), kDark);
  EXPECT_EQ(Pixel(250, 50), kFacade);
  EXPECT_EQ(Pixel(160, 50), 0u);
}

}  // namespace
