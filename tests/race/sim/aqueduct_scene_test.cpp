#include "race/sim/aqueduct_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace hmrace;

// Fifteen rows narrowing towards the horizon, nearest first.
std::vector<AqueductRow> Rows() {
  std::vector<AqueductRow> rows(15);
  for (int k = 0; k < 15; ++k) {
    AqueductRow& r = rows[k];
    r.floorY = 110 - 4 * k;
    r.rimY = r.floorY - 30 + k;
    r.floorLeftX = 40 + 8 * k;
    r.floorRightX = 280 - 8 * k;
    r.centreX = 160;
    r.rimLeftX = r.floorLeftX - 30 + k;
    r.rimRightX = r.floorRightX + 30 - k;
    r.stripLeftX = 150;
    r.stripRightX = 170;
  }
  return rows;
}

TEST(AqueductScene, SmallFunctions) {
  EXPECT_EQ(SkyScroll(-1), -2);
  EXPECT_EQ(SkyScroll(165), 10);
  for (auto [deg, view] :
       {std::pair{-8, 1}, {8, 2}, {31, 6}, {-31, 5}, {0, 0}, {7, 0}, {15, 2}, {16, 4}, {-16, 3}})
    EXPECT_EQ(ViewIndexForHeading(deg), view) << deg;
  ResetAqueductTablesForTest();
}

TEST(AqueductScene, BuildersKeepToTheirCapacityAndFlags) {
  const std::vector<AqueductRow> rows = Rows();
  const RotationFrame identity;
  std::vector<uint16_t> channel(kAqueductSegments, 0);
  ChannelQuad quads[42];
  EXPECT_EQ(BuildChannelQuads(rows.data(), 15, identity, quads, 42), 42);
  EXPECT_EQ(BuildChannelQuads(rows.data(), 15, identity, quads, 5), 5);
  EXPECT_EQ(BuildChannelFloorMarks(rows.data(), 14, channel.data(), 0, identity, 0, quads, 4), 0);
  ChannelLine lines[49];
  channel[3] = ChannelFlag::WallMark;
  EXPECT_EQ(BuildChannelWalls(rows.data(), 14, channel.data(), 0, identity, 0, lines, 49), 7);
  EXPECT_EQ(BuildChannelWalls(rows.data(), 14, channel.data(), 0, identity, 0, lines, 6), 4);
  EXPECT_EQ(BuildChannelWalls(rows.data(), 0, channel.data(), 0, identity, 0, lines, 49), 0);
  // A block that also has posts is one block.
  channel[5] = ChannelFlag::Block | ChannelFlag::Posts;
  ChannelBox boxes[28];
  ASSERT_EQ(BuildAqueductBlocks(rows.data(), 14, channel.data(), 0, boxes, 28), 1);
  EXPECT_EQ(boxes[0].kind, 0);
  channel[5] = ChannelFlag::Posts;
  ASSERT_EQ(BuildAqueductBlocks(rows.data(), 14, channel.data(), 0, boxes, 28), 2);
  EXPECT_EQ(boxes[1].kind, 1);
  // Entries beyond the channel are skipped.
  EXPECT_EQ(BuildAqueductBlocks(rows.data(), 14, channel.data(), 400, boxes, 28), 0);
}

// Far corners, then near ones: left, right, bottom, top.
std::vector<int> Corners(const ChannelBox& b) {
  return {b.farLeftX,   b.farRightX,   b.farBottomY, b.farTopY, b.nearLeftX,
          b.nearRightX, b.nearBottomY, b.nearTopY,   b.kind};
}

// Each face's four x, four y and its shade.
std::vector<std::vector<int>> Faces(const ChannelBox& box) {
  BlockFace faces[4];
  const int n = BuildBlockFaces(box, RotationFrame(), faces);
  std::vector<std::vector<int>> out;
  for (int i = 0; i < n; ++i) {
    const Quad& q = faces[i].quad;
    out.push_back({q.x[0], q.x[1], q.x[2], q.x[3], q.y[0], q.y[1], q.y[2], q.y[3], faces[i].shade});
  }
  return out;
}

// Entry 5 lies between row 5 (far: floor 80..240 at y 90, rim y 65) and row 4 (near: floor 72..248
// at y 94, rim y 68). A block spans the middle third of the floor and a seventh of the wall's
// height; posts stand a seventh of the floor in from each side, an eighth of that wide, up to the
// rim. A face shows when it turns towards the eye: the top, the side away from the middle, and
// always the front.
TEST(AqueductScene, BlocksAndPostsStandBetweenTheirRowsWithTheFacesTheEyeSees) {
  const std::vector<AqueductRow> rows = Rows();
  std::vector<uint16_t> channel(kAqueductSegments, 0);
  ChannelBox boxes[2];
  channel[5] = ChannelFlag::Block;
  ASSERT_EQ(BuildAqueductBlocks(rows.data(), 14, channel.data(), 0, boxes, 2), 1);
  EXPECT_EQ(Corners(boxes[0]), (std::vector<int>{106, 214, 90, 87, 101, 219, 94, 91, 0}));
  EXPECT_EQ(Faces(boxes[0]), (std::vector<std::vector<int>>{{106, 214, 219, 101, 87, 87, 91, 91, 2},
                                                            {219, 101, 101, 219, 94, 94, 91, 91, 1}}));

  channel[5] = ChannelFlag::Posts;
  ASSERT_EQ(BuildAqueductBlocks(rows.data(), 14, channel.data(), 0, boxes, 2), 2);
  EXPECT_EQ(Corners(boxes[0]), (std::vector<int>{102, 104, 90, 65, 97, 100, 94, 68, 1}));
  EXPECT_EQ(Corners(boxes[1]), (std::vector<int>{216, 218, 90, 65, 220, 223, 94, 68, 1}));
  EXPECT_EQ(Faces(boxes[0]), (std::vector<std::vector<int>>{{104, 104, 100, 100, 90, 65, 68, 94, 1},
                                                            {102, 104, 100, 97, 65, 65, 68, 68, 2},
                                                            {100, 97, 97, 100, 94, 94, 68, 68, 1}}));
  EXPECT_EQ(Faces(boxes[1]), (std::vector<std::vector<int>>{{216, 216, 220, 220, 90, 65, 68, 94, 1},
                                                            {216, 218, 223, 220, 65, 65, 68, 68, 2},
                                                            {223, 220, 220, 223, 94, 94, 68, 68, 1}}));
}

TEST(AqueductScene, BandsLeaveTheFirstGapOpen) {
  const std::vector<AqueductRow> rows = Rows();
  std::vector<uint16_t> channel(kAqueductSegments, 0);
  ChannelQuad quads[2];
  EXPECT_EQ(BuildChannelBands(rows.data(), 14, channel.data(), 0, RotationFrame(), quads), 1);
  // A gap in the middle: the far part and the near part.
  for (int e = 5; e <= 7; ++e) channel[e] = ChannelFlag::StripGap;
  EXPECT_EQ(BuildChannelBands(rows.data(), 14, channel.data(), 0, RotationFrame(), quads), 2);
  // A gap run reaching the near row: only the far part.
  std::fill(channel.begin(), channel.end(), 0);
  for (int e = 0; e <= 7; ++e) channel[e] = ChannelFlag::StripGap;
  EXPECT_EQ(BuildChannelBands(rows.data(), 14, channel.data(), 0, RotationFrame(), quads), 1);
  EXPECT_EQ(quads[0].y[0], rows[14].floorY);
}

TEST(AqueductScene, BlockAheadOnlyWhenTheFaceReachesTheBottomRow) {
  Quad near;
  const int xs[4] = {60, 200, 200, 60};
  const int ys[4] = {70, 70, 90, 90};
  std::copy(xs, xs + 4, near.x);
  std::copy(ys, ys + 4, near.y);
  EXPECT_TRUE(IsBlockAhead(near, 4, 85, 320));
  Quad far = near;
  for (int& y : far.y) y -= 40;
  EXPECT_FALSE(IsBlockAhead(far, 4, 85, 320));
  Quad left = near;
  for (int& x : left.x) x -= 150;
  EXPECT_FALSE(IsBlockAhead(left, 4, 85, 320));
}

TEST(AqueductScene, SkyPointsAndLandmarks) {
  ResetAqueductTablesForTest();
  SkyPointPlacement points[24];
  ASSERT_EQ(PlaceAqueductStars(10, RotationFrame(), 0, points, 24), 24);
  EXPECT_EQ(points[0].x, 26);
  EXPECT_EQ(points[0].colourIndex, 10);
  EXPECT_EQ(points[18].colourIndex, 1);
  EXPECT_EQ(PlaceAqueductMirrorStars(8, RotationFrame(), 0, points, 12), 12);
  EXPECT_EQ(points[0].x, 244);
  AqueductShapePlacement marks[3];
  ASSERT_EQ(PlaceAqueductLandmarks(4, RotationFrame(), 0, marks, 3), 3);
  EXPECT_EQ(marks[1].x, 214);
  EXPECT_EQ(marks[1].shape, 1);
}

}  // namespace
