/*
 * Tests ProjectRoadRows, which fills an array of RowProjection entries from the track planes and a
 * viewer CarState and returns the index of the far row. They also test ProjectRowY, the per-row
 * height formula, directly. Course keeps a zeroed plane buffer and a reusable rows array: tests
 * write planes with Set, then call Project, and each call overwrites rows. The expected values are
 * worked out inline from the same formulas, so a formula change shows up as a specific mismatch.
 */
#include "race/sim/road_projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "race/sim/track_planes.h"

namespace {

using hmrace::RaceKind;
using hmrace::RowProjection;
using hmrace::TrackPlane;

// Planes start at zero, so the road is level and straight everywhere unless Set overwrites a
// range.
struct Course {
  std::vector<uint16_t> planes = std::vector<uint16_t>(hmrace::kTrackPlaneValues, 0);
  RowProjection rows[hmrace::kProjectedRows];

  // Both ends of the range are inclusive, and the value is truncated to 16 bits, so -8 is stored
  // as 0xFFF8 and read back as signed by the projection.
  void Set(TrackPlane p, int from, int to, int value) {
    for (int s = from; s <= to; ++s) hmrace::PlaneAt(planes.data(), p, s) = static_cast<uint16_t>(value);
  }
  // crashDrop defaults to 0, so only tests that pass it see its effect on heights.
  int Project(const hmrace::CarState& viewer, int kind, int game, int crashDrop = 0) {
    return hmrace::ProjectRoadRows(planes.data(), viewer, kind, game, crashDrop, rows);
  }
};

// Each field is narrowed to int16_t, so arguments must fit that range or they wrap.
hmrace::CarState Viewer(int segment, int eighths = 0, int lateral = 2400, int heading = 0,
                        int elevation = 0) {
  hmrace::CarState v;
  v.segment = segment;
  v.eighths = static_cast<int16_t>(eighths);
  v.lateral = static_cast<int16_t>(lateral);
  v.heading = static_cast<int16_t>(heading);
  v.elevation = static_cast<int16_t>(elevation);
  return v;
}

TEST(RoadProjection, RowDepthsStepByOneSegmentAfterThePartOfTheFirst) {
  Course c;
  c.Project(Viewer(100, 0), RaceKind::Road, 0);
  // With 0 eighths, row 0 has depth 4 and row i has depth 8*i+4, e.g. row 14 gives 116.
  for (int i = 0; i < hmrace::kProjectedRows; ++i) EXPECT_EQ(c.rows[i].depth, i == 0 ? 4 : 8 * i + 4) << i;
  // With 7 eighths, row 1 drops to depth 5 and later rows keep stepping by 8 from there: 5 + 8*13
  // = 109 at row 14.
  c.Project(Viewer(100, 7), RaceKind::Road, 0);
  const int withSevenEighths[4] = {4, 5, 13, 21};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.rows[i].depth, withSevenEighths[i]);
  EXPECT_EQ(c.rows[14].depth, 109);
}

// Heading 37 matches the curve plane value of 37, so every row's relative curve is 0 in both
// games.
TEST(RoadProjection, TheCentreLineLiesInTheMiddleWhenTheViewerFollowsTheRoad) {
  Course c;
  c.Set(TrackPlane::Curve, 0, 1119, 37);
  for (int game : {0, 1}) {
    c.Project(Viewer(300, 3, 2400, 37), game == 1 ? RaceKind::Hm2Road : RaceKind::Road, game);
    for (const RowProjection& row : c.rows) {
      EXPECT_EQ(row.xCentre, 160);
      EXPECT_LT(row.xLeft, 160);
      EXPECT_GT(row.xRight, 160);
      EXPECT_EQ(row.curve, 0);
    }
  }
}

// A viewer on the last segment, 1119, cannot look past it, so every row stays on 1119. A negative
// segment still gives rows on segments 1, 2, 3 and so on.
TEST(RoadProjection, RowSegmentsAreClampedToTheCourse) {
  Course c;
  c.Project(Viewer(1119), RaceKind::Road, 0);
  for (const RowProjection& row : c.rows) EXPECT_EQ(row.segment, 1119);
  c.Project(Viewer(-5), RaceKind::Road, 0);
  for (int i = 0; i < hmrace::kProjectedRows; ++i) EXPECT_EQ(c.rows[i].segment, i + 1);
}

TEST(RoadProjection, TheGrudgeStripIgnoresElevation) {
  Course c;
  c.Set(TrackPlane::Elevation, 0, 1119, 30);
  for (int elevation : {-20, 0, 45}) {
    c.Project(Viewer(20, 0, 2560, 0, elevation), RaceKind::Grudge, 0);
    // Neither the plane elevation of 30 nor the viewer elevation moves the rows, so row 0 at depth
    // 4 always gives 400/4 + 46.
    EXPECT_EQ(c.rows[0].yRoad, 146);  // 400 / 4 + 46
    EXPECT_EQ(c.rows[0].y, 115);
    EXPECT_EQ(c.rows[3].yRoad, 400 / 28 + 46);
  }
}

// The curve plane holds -200 and the heading is 150, so the unclamped turn is 350, as row 1 and
// the first game show. Only row 0 of the Hm2Road race in game 1 is limited to ±48.
TEST(RoadProjection, TheSecondGamesNearestRowTurnsAtMost48) {
  Course c;
  c.Set(TrackPlane::Curve, 0, 1119, static_cast<uint16_t>(-200));
  c.Project(Viewer(500, 0, 2400, 150), RaceKind::Hm2Road, 1);
  EXPECT_EQ(c.rows[0].curve, 48);
  EXPECT_EQ(c.rows[1].curve, 350);
  c.Project(Viewer(500, 0, 2400, -500), RaceKind::Hm2Road, 1);
  EXPECT_EQ(c.rows[0].curve, -48);
  // Only the second game's road race clamps.
  c.Project(Viewer(500, 0, 2400, 150), RaceKind::Road, 0);
  EXPECT_EQ(c.rows[0].curve, 350);
}

TEST(RoadProjection, TheSecondGamesRaceFillsGroundAndVergeFields) {
  Course c;
  c.Set(TrackPlane::LeftGround, 0, 1119, 0);
  c.Set(TrackPlane::RightGround, 0, 1119, 2000);
  c.Project(Viewer(500), RaceKind::Hm2Road, 1);
  // Row 2's depth is 8*2+4 = 20, which is the divisor in every expectation below.
  const RowProjection& r = c.rows[2];  // depth 20
  EXPECT_EQ(r.yRoad, 400 / 20 + 46);
  EXPECT_EQ(r.yHalf, 200 / 20 + 46);
  EXPECT_EQ(r.yEye, 46);
  EXPECT_EQ(r.yLeftGround, r.yRoad);  // flat on the left
  // Right ground 2000 gives (100 - 2000) * 4 / 20 + 46 = -380 + 46 = -334.
  EXPECT_EQ(r.yRightGround, (100 - 2000) * 4 / 20 + 46);
  // Integer division truncates: (1100*4 + 10) / 20 = 4410/20 = 220, so xLeftVerge = -60.
  EXPECT_EQ(r.xLeftVerge, 160 - ((2400 - 1300) * 4 + 10) / 20);
  EXPECT_EQ(r.xRightVerge, 160 - ((2400 - 3500) * 4 + 10) / 20);
  EXPECT_EQ(r.xLeftOuter, r.xLeftVerge);
  EXPECT_EQ(r.yTop, r.y - 1600 / 20);
  // The first game leaves them 0 and uses 400-unit shoulders.
  c.Project(Viewer(500), RaceKind::Road, 0);
  EXPECT_EQ(c.rows[2].yEye, 0);
  EXPECT_EQ(c.rows[2].xLeftVerge, 0);
  EXPECT_EQ(c.rows[2].xLeftOuter, 160 - ((2400 - 1100) * 4 + 10) / 20);
}

TEST(RoadProjection, TheSecondGameComputesHeightsInSixteenBits) {
  // (int16)(depth * elevation) >> 1, then (p + height + drop) * 4 wrapped to 16 bits.
  EXPECT_EQ(hmrace::ProjectRowY(1, 4, 10, 100, 0), (20 + 100) * 4 / 4 + 46);
  EXPECT_EQ(hmrace::ProjectRowY(1, 4, -3, 100, 0), (-6 + 100) * 4 / 4 + 46);
  EXPECT_EQ(hmrace::ProjectRowY(1, 20, 0, 8100, 0), 32400 / 20 + 46);
  // 8200*4 = 32800 wraps to -32736 in 16 bits, and -32736/20 truncates to -1636. At 8100, 32400
  // still fits.
  EXPECT_EQ(hmrace::ProjectRowY(1, 20, 0, 8200, 0), static_cast<int16_t>(32800) / 20 + 46);
  EXPECT_EQ(hmrace::ProjectRowY(1, 4, 0, 100, 6), (100 + 6) * 4 / 4 + 46);
  // The first game: 4 * elevation + 4 * height / depth + 46.
  EXPECT_EQ(hmrace::ProjectRowY(0, 12, 3, 100, 6), 12 + 33 + 46);
}

TEST(RoadProjection, TheFarRowIsTheFirstHighestRow) {
  Course c;
  // A flat road rises to its last rows, which tie at row 49 (400 / 108 and 400 / 116 are both 3): the
  // nearer of them is the far row.
  EXPECT_EQ(c.Project(Viewer(100), RaceKind::Road, 0), 13);
  // A crest three segments ahead: the road beyond it drops away.
  c.Set(TrackPlane::Elevation, 101, 103, 0);
  c.Set(TrackPlane::Elevation, 104, 120, static_cast<uint16_t>(-8));
  const int far = c.Project(Viewer(100), RaceKind::Road, 0);
  // The road rises up to the crest and falls after it, so row 2 is the highest, and later rows sit
  // at the same y or lower on screen.
  EXPECT_EQ(far, 2);
  for (int i = 3; i < hmrace::kProjectedRows; ++i) EXPECT_GE(c.rows[i].y, c.rows[2].y);
  // A road falling away right ahead puts every row at the bottom: the nearest row is the far row.
  c.Set(TrackPlane::Elevation, 101, 120, static_cast<uint16_t>(-30));
  // With every row at the bottom they all tie, and the first of the tied rows, row 0, is returned.
  EXPECT_EQ(c.Project(Viewer(100), RaceKind::Road, 0), 0);
}

}  // namespace
