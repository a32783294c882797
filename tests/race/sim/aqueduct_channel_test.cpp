/*
 * Tests the Aqueduct's channel table and the functions that turn a lateral position, depth and
 * pose into screen positions, collisions, wall rides and opponent steering. BuildAqueductChannel
 * fills a table of ChannelFlag bits per segment, and its second half runs the first half in
 * reverse; the steering test reads that table. GetAqueductWallPose gives the climb, roll, push and
 * shifts for a lateral position. UpdateAqueductRows lays out the rows from the pose of the update
 * before. The opponent functions are checked on a default-built pose, and where a rounding rule
 * matters the expected value is written as its arithmetic.
 */
#include "race/sim/aqueduct_channel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hmrace::AqueductPoseShifts;
using hmrace::AqueductWallPose;
using CF = hmrace::ChannelFlag;

// Every entry is first set to 0xFFFF, so one the builder leaves untouched fails the checks instead
// of reading as 0.
std::vector<uint16_t> Channel() {
  std::vector<uint16_t> c(hmrace::kAqueductChannelEntries, 0xFFFF);
  hmrace::BuildAqueductChannel(c.data());
  return c;
}

TEST(AqueductChannel, Profile) {
  const std::vector<uint16_t> c = Channel();
  struct Case {
    int entry;
    uint16_t bits;
  };
  // Strip gaps are assigned first, so 3..6 are exactly StripGap before the other bits join in.
  for (const Case& k : {Case{0, 0},
                        Case{1, CF::WallMark},
                        Case{2, 0},
                        Case{3, CF::StripGap},
                        Case{4, CF::StripGap | CF::Block},
                        Case{5, CF::StripGap | CF::ShapeLeft},
                        Case{6, CF::StripGap},
                        Case{7, CF::WallMark},
                        Case{16, CF::SideObjectRightSmall},
                        Case{17, CF::SideObjectLeftSmall},
                        Case{124, CF::StripGap | CF::Posts},
                        Case{136, CF::SideObjectRight},
                        Case{137, CF::SideObjectLeft},
                        Case{280, CF::SideObjectRight},
                        Case{281, CF::SideObjectLeft},
                        Case{342, CF::StripGap | CF::FloorMark},
                        Case{352, CF::SideObjectRightSmall},
                        Case{353, CF::SideObjectLeftSmall},
                        Case{358, CF::ShapeRight},
                        Case{364, CF::StripGap | CF::Block},
                        Case{366, CF::StripGap},
                        Case{370, 0}}) {
    EXPECT_EQ(c[k.entry], k.bits) << k.entry;
  }
  // Counts run over the first kAqueductSegments entries, and each second-half entry must equal
  // entry 370 - i, so the second half repeats the first in reverse.
  int blocks = 0, posts = 0, smallLeft = 0;
  for (int i = 0; i < hmrace::kAqueductSegments; ++i) {
    blocks += (c[i] & CF::Block) != 0;
    posts += (c[i] & CF::Posts) != 0;
    smallLeft += (c[i] & CF::SideObjectLeftSmall) != 0;
    EXPECT_EQ(c[hmrace::kAqueductSegments + i], c[370 - i]) << i;
  }
  EXPECT_EQ(blocks, 5);
  EXPECT_EQ(posts, 2);
  EXPECT_EQ(smallLeft, 15 - 2);
  // The mirror's two ends are checked directly: entry 371 pairs with 370, and 741 with 0.
  EXPECT_EQ(c[371], c[370]);
  EXPECT_EQ(c[741], c[0]);
  // IsAqueductBlock holds for a Block entry (4) and a Posts entry (124), but not for a plain side
  // object (136).
  EXPECT_TRUE(hmrace::IsAqueductBlock(c[4]));
  EXPECT_TRUE(hmrace::IsAqueductBlock(c[124]));
  EXPECT_FALSE(hmrace::IsAqueductBlock(c[136]));
}

// Between laterals 1590 and 2800 the car stays flat. One unit past either edge gives climb 1 and
// push 15, positive on the left and negative on the right. Further out, at 1000 and 3000, the pose
// is steep.
TEST(AqueductChannel, WallPoses) {
  struct Case {
    int lateral;
    AqueductWallPose pose;
  };
  const auto pose = [](int climb, int roll, int push, bool steep, AqueductPoseShifts s) {
    AqueductWallPose p;
    p.climb = climb;
    p.roll = roll;
    p.push = push;
    p.steep = steep;
    p.shifts = s;
    return p;
  };
  for (const Case& k : {
           Case{1590, pose(0, 0, 0, false, {})},  // left side exactly on the floor's edge
           Case{1589, pose(1, 0, 15, false, {1, 0, 0, 0, 0, 0})},
           Case{1000, pose(180, 48, 40, true, {358, 245, 45, 200, 200, 45})},  // extra shift min(410, 200)
           Case{2800, pose(0, 0, 0, false, {})},
           Case{2801, pose(1, 0, -15, false, {1, -2, -3, -1, -2, 1})},
           Case{3000, pose(136, -30, -40, true, {166, -272, -472, -38, -272, 38})},
       }) {
    const AqueductWallPose p = hmrace::GetAqueductWallPose(k.lateral);
    const AqueductPoseShifts& s = p.shifts;
    const AqueductPoseShifts& e = k.pose.shifts;
    EXPECT_EQ(p.climb, k.pose.climb) << k.lateral;
    EXPECT_EQ(p.roll, k.pose.roll) << k.lateral;
    EXPECT_EQ(p.push, k.pose.push) << k.lateral;
    EXPECT_EQ(p.steep, k.pose.steep) << k.lateral;
    EXPECT_EQ(s.floorDrop, e.floorDrop) << k.lateral;
    EXPECT_EQ(s.floorLeftShift, e.floorLeftShift) << k.lateral;
    EXPECT_EQ(s.floorRightShift, e.floorRightShift) << k.lateral;
    EXPECT_EQ(s.rimDrop, e.rimDrop) << k.lateral;
    EXPECT_EQ(s.rimLeftShift, e.rimLeftShift) << k.lateral;
    EXPECT_EQ(s.rimRightShift, e.rimRightShift) << k.lateral;
  }
}

TEST(AqueductChannel, Projections) {
  // ClampAqueductLateral keeps lateral within 1380 to 3420.
  EXPECT_EQ(hmrace::ClampAqueductLateral(0), 1380);
  EXPECT_EQ(hmrace::ClampAqueductLateral(5000), 3420);
  // A depth of 0 divides by 1; the heading term uses the depth as it is.
  EXPECT_EQ(hmrace::AqueductScreenY(1900, 0, 2000, 5), 5 + 60 + 400);
  // The mirror uses the difference unscaled, 100 over the depth taken as 1, plus 36.
  EXPECT_EQ(hmrace::AqueductMirrorY(1900, 0, 2000), 100 + 36);
  // At depth 0 the heading term is 50 * 0 >> 2 = 0, so x is 160 - (2560 - 2400) * 4 / 1 = -480.
  EXPECT_EQ(hmrace::AqueductScreenX(2560, 0, 2400, 50), 160 - 160 * 4);
  // (2560 - (2400 + (-3 * 10 >> 2))) * 4 / 10: the shift is arithmetic, the division truncates.
  EXPECT_EQ(hmrace::AqueductScreenX(2560, 10, 2400, -3), 160 - (168 * 4) / 10);
  EXPECT_EQ(hmrace::AqueductMirrorX(1000, 20, 1400, 0), 280 - (-20) / 20);
  // The expected sides put the car's left 110 below 1590 and its right 520 above 2800.
  EXPECT_EQ(hmrace::CarSpanEdge(1000, 80), 1300);
  EXPECT_EQ(hmrace::CarLeftSide(1590), 1480);
  EXPECT_EQ(hmrace::CarRightSide(2800), 3320);
}

TEST(AqueductChannel, ViewRowsUseThePreviousPose) {
  hmrace::AqueductView view;
  // Lateral 1000 gives the steep pose with climb 180; pose holds it, but the rows are still laid
  // out from the flat pose before it.
  hmrace::UpdateAqueductRows(view, 1000, hmrace::kAqueductCamHeight, 10, 63, 0, 0);
  // The first update still sees the flat pose: row depths 4, 12 - 7, then 8 more, with the 7 added
  // back from row 12 on; the floor lies 100 below the camera.
  const int mainDepths[] = {4, 5, 13, 21, 29, 37, 45, 53, 61, 69, 77, 85, 100, 108, 116};
  for (int r = 0; r < hmrace::kAqueductMainRows; ++r) {
    // Row 0 at depth 4 puts the floor at 60 + 400 / 4 = 160 and the rim at 60 + (-960) / 4 = -180.
    EXPECT_EQ(view.rows[r].floorY, 60 + 400 / mainDepths[r]) << r;
    EXPECT_EQ(view.rows[r].rimY, 60 + (-240 * 4) / mainDepths[r]) << r;
  }
  const int mirrorDepths[] = {2, 15, 23, 31, 39, 47, 48, 56, 64};
  for (int r = 0; r < hmrace::kAqueductMirrorRows; ++r)
    EXPECT_EQ(view.mirrorRows[r].floorY, 100 / mirrorDepths[r] + 36) << r;
  // Lateral 1000 is clamped to 1380: the floor's left edge at depth 4 is 100 units to the right.
  EXPECT_EQ(view.rows[0].floorLeftX, 160 - (-100 * 4) / 4);
  EXPECT_EQ(view.segment, 10);
  EXPECT_EQ(view.mirrorSegment, 360);
  EXPECT_EQ(view.pose.climb, 180);

  hmrace::UpdateAqueductRows(view, 2560, hmrace::kAqueductCamHeight, 11, 0, 0, 7);
  // The second update keeps the first's steep pose as previousPose, with floorDrop 358, and lays
  // out its rows from it. The new flat pose shows in pose, and storedPose reads 0.
  EXPECT_EQ(view.previousPose.floorDrop, 358);
  EXPECT_EQ(view.pose.climb, 0);
  EXPECT_EQ(view.storedPose.floorDrop, 0);
  EXPECT_EQ(view.rows[14].floorY, 7 + 60 + ((358 + 2000 - 1900) * 4) / 116);
  // With 0 in place of 63, row 1's depth is the full 12: 7 + 60 + 458 * 4 / 12 = 219, where row 14
  // gives 7 + 60 + 1832 / 116 = 82.
  EXPECT_EQ(view.rows[1].floorY, 7 + 60 + (458 * 4) / 12);
  EXPECT_EQ(view.mirrorRows[1].floorY, 458 / 8 + 36);  // no lift in the mirror

  // With no rows the origin is 0, 0. With rows, the origin is the midpoint of the last row's floor
  // edges at that row's floor y.
  const hmrace::RotationFrame none = hmrace::RowRotation(nullptr, 3, 10);
  EXPECT_EQ(none.originX, 0);
  EXPECT_EQ(none.originY, 0);
  const hmrace::RotationFrame far = hmrace::RowRotation(view.rows, hmrace::kAqueductMainRows, 10);
  EXPECT_EQ(far.originX, (view.rows[14].floorLeftX + view.rows[14].floorRightX) >> 1);
  EXPECT_EQ(far.originY, view.rows[14].floorY);
}

TEST(AqueductChannel, BlocksPostsAndSideObjects) {
  struct Case {
    uint16_t entry;
    int lateral;
    bool covers;
  };
  // The spans in the comments run from 80 below to 159 above the lateral.
  for (const Case& k :
       {Case{CF::Posts, 1582, false},  // span ends at 1741, left of the post
        Case{CF::Posts, 1601, true},   // span 1521..1760
        Case{CF::Posts, 1900, false},  // between the posts
        Case{CF::Posts, 2900, true},   // span reaches the right post
        Case{CF::Block, 1900, true}, Case{CF::Block, 1400, false}, Case{CF::WallMark, 2400, false}}) {
    EXPECT_EQ(hmrace::AqueductBlockCovers(k.entry, k.lateral), k.covers) << k.entry << " " << k.lateral;
  }
  hmrace::LateralRange ranges[2];
  // AqueductBlockRanges writes at most the given number of ranges and returns how many it wrote.
  // With room for two, Posts with Block still gives one range, starting at 1786. A null array or
  // no room gives 0.
  EXPECT_EQ(hmrace::AqueductBlockRanges(CF::Posts, ranges, 1), 1);
  EXPECT_EQ(ranges[0].to, 1774);
  EXPECT_EQ(hmrace::AqueductBlockRanges(CF::Posts | CF::Block, ranges, 2), 1);
  EXPECT_EQ(ranges[0].from, 1786);
  EXPECT_EQ(hmrace::AqueductBlockRanges(CF::Block, nullptr, 2), 0);
  EXPECT_EQ(hmrace::AqueductBlockRanges(CF::Block, ranges, 0), 0);

  struct SideCase {
    uint16_t entry;
    int lateral;
    bool hit;
  };
  // A small object is hit 100..300 beyond the floor's edge, a large one 0..300.
  for (const SideCase& k :
       {SideCase{CF::SideObjectLeftSmall, 1500, false}, SideCase{CF::SideObjectLeft, 1500, true},
        SideCase{CF::SideObjectLeftSmall, 1380, true}, SideCase{CF::SideObjectLeft, 1560, true},
        SideCase{CF::SideObjectLeft, 1561, false}, SideCase{CF::SideObjectRightSmall, 3261, true},
        SideCase{CF::SideObjectRightSmall, 3260, false}, SideCase{CF::SideObjectRight, 3260, true},
        SideCase{CF::SideObjectRight, 2400, false}, SideCase{CF::Block, 1380, false}}) {
    EXPECT_EQ(hmrace::HitsChannelSideObject(k.entry, k.lateral), k.hit) << k.entry << " " << k.lateral;
  }
  // The wall side is 1 at or below 1190, -1 at or above 3045 and 0 in between.
  EXPECT_EQ(hmrace::AqueductWallSide(1190), 1);
  EXPECT_EQ(hmrace::AqueductWallSide(1191), 0);
  EXPECT_EQ(hmrace::AqueductWallSide(3044), 0);
  EXPECT_EQ(hmrace::AqueductWallSide(3045), -1);
}

TEST(AqueductChannel, WallRideScripts) {
  hmrace::WallStep steps[10];
  // A side of 0 or a null array builds no steps.
  EXPECT_EQ(hmrace::BuildWallRideSteps(0, 60, 0, steps, 10), 0);
  EXPECT_EQ(hmrace::BuildWallRideSteps(1, 60, 0, nullptr, 10), 0);
  // With 30 a single step is built, poseA -6 and poseB 10; side -1 flips poseA to 6.
  ASSERT_EQ(hmrace::BuildWallRideSteps(1, 30, 12, steps, 10), 1);
  EXPECT_EQ(steps[0].poseA, -6);
  EXPECT_EQ(steps[0].poseB, 10);
  ASSERT_EQ(hmrace::BuildWallRideSteps(-1, 30, 12, steps, 10), 1);
  EXPECT_EQ(steps[0].poseA, 6);

  // With 60 the ride takes eight steps: poseA grows by 32 each, lateral moves 40 and heading -2
  // each, and poseB rises to 40 and falls back. A closing step at 0 makes nine.
  ASSERT_EQ(hmrace::BuildWallRideSteps(1, 60, 12, steps, 10), 9);
  const int poseB[] = {0, 10, 20, 30, 40, 30, 20, 10};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(steps[i].poseA, 32 * (i + 1)) << i;
    EXPECT_EQ(steps[i].lateralDelta, 40) << i;
    EXPECT_EQ(steps[i].poseB, poseB[i]) << i;
    EXPECT_EQ(steps[i].headingDelta, -2) << i;
  }
  EXPECT_EQ(steps[8].poseA, 0);
  EXPECT_EQ(steps[8].poseB, 0);
  // On side -1 the eighth step has poseA -272 and lateral -40. With room for only eight, the
  // closing step is left out.
  ASSERT_EQ(hmrace::BuildWallRideSteps(-1, 60, 12, steps, 8), 8);  // no room for the closing step
  EXPECT_EQ(steps[7].poseA, -34 * 8);
  EXPECT_EQ(steps[7].lateralDelta, -40);
}

TEST(AqueductChannel, OpponentSteering) {
  const std::vector<uint16_t> c = Channel();
  const AqueductPoseShifts flat;
  struct Case {
    int lateral, wanted, segment, playerLateral, playerSegment;
    bool channel;
    int step;
  };
  // On the flat channel the targets are 1213, 1940, 2370, 2860 and 3520.
  for (const Case& k : {
           // The step is the gap to the target, times 6, divided by a divisor and then by 6. The
           // divisor is 3 where a block or posts are near and 7 where the way is clear. Here (1213
           // - 2200) * 6 = -5922, / 3 = -1974, / 6 = -329. The target changes with the player's
           // side and with whether the opponent is ahead or behind.
           Case{2200, 0, 0, 2560, 0, true, (1213 * 6 - 2200 * 6) / 3 / 6},  // left of the player, block at 4
           Case{2600, 0, 0, 2560, 0, true, (3520 * 6 - 2600 * 6) / 3 / 6},  // right of the player
           Case{2000, 0, 120, 2560, 100, true, (2370 * 6 - 2000 * 6) / 3 / 6},  // far ahead, posts at 124
           Case{2200, 0, 40, 2560, 30, true, (2860 * 6 - 2200 * 6) / 7 / 6},    // far ahead, clear
           Case{2200, 0, 40, 2560, 41, true, (1940 * 6 - 2200 * 6) / 7 / 6},    // behind, clear
           Case{2200, 70, 40, 2560, 40, false, 70 * 6 / 7 / 6},                 // no channel
       }) {
    EXPECT_EQ(hmrace::AqueductSteerStep(k.lateral, k.wanted, k.segment, k.playerLateral, k.playerSegment,
                                        flat, k.channel ? c.data() : nullptr),
              k.step)
        << k.lateral << " " << k.segment;
  }
}

TEST(AqueductChannel, OpponentPictureAndLift) {
  const AqueductPoseShifts flat;
  struct Case {
    int lateral, heading, view, outHeading;
  };
  for (const Case& k :
       {Case{2400, 0, 3, 0}, Case{2400, 20, 4, 20}, Case{2400, -20, 1, -25}, Case{2400, 60, -1, 60},
        Case{1480, 0, 2, -22}, Case{1400, 0, 0, -45}, Case{3400, 0, 6, 45}, Case{3400, 350, 5, 35}}) {
    // At 2400 with heading 0, view 3 is expected. Near the walls the heading is turned even at
    // heading 0: -45 at 1400 and 45 at 3400. Heading 60 gives view -1, and heading 350 at 3400
    // gives view 5 with heading 35.
    const hmrace::AqueductCarViewResult r = hmrace::AqueductCarView(k.lateral, flat, k.heading);
    EXPECT_EQ(r.view, k.view) << k.lateral << " " << k.heading;
    EXPECT_EQ(r.heading, k.outHeading) << k.lateral << " " << k.heading;
  }
  // The lift is 2000 in the middle. The expected drop is 40 * 340 / 400 = 34 at 1400 and 100 * 340
  // / 400 = 85 at 3420.
  EXPECT_EQ(hmrace::AqueductCarLift(2400, flat), 2000);
  EXPECT_EQ(hmrace::AqueductCarLift(1400, flat), 2000 - 40 * 340 / 400);
  EXPECT_EQ(hmrace::AqueductCarLift(3420, flat), 2000 - 100 * 340 / 400);
  // A pose whose walls would divide by zero divides by one.
  AqueductPoseShifts odd;
  odd.rimLeftShift = 400;
  EXPECT_EQ(hmrace::AqueductCarLift(1400, odd), 2000 - 40 * 340);
}

}  // namespace
