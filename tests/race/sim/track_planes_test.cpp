/*
 * Tests the race simulation's random generator and its track planes. NextRandom steps a linear
 * congruential state (times 1664525 plus 1013904223, wrapping at 2^32) and returns the state's top
 * 16 bits modulo the range. The track planes are one flat array of kTrackPlaneCount planes of
 * kCourseSegments words each, indexed plane times kCourseSegments plus segment. The tests check
 * which planes and segments each helper writes, each game's course limit and keep mask, the flag
 * inspector's words, and the array's hash.
 */
#include "race/sim/track_planes.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/race_random.h"

namespace {

using hmrace::kCourseSegments;
using hmrace::TrackPlane;

TEST(RaceRandom, DrawsTheGeneratorsSequence) {
  uint32_t state = 1;
  // From state 1 the new state is 1015568748, whose top 16 bits are 15496, and 15496 % 100 gives
  // 96.
  EXPECT_EQ(hmrace::NextRandom(state, 100), 96);
  EXPECT_EQ(state, 1u * 1664525u + 1013904223u);
  EXPECT_EQ(state >> 16, 15496u);

  // Wraps modulo 2^32 and takes the remainder unsigned.
  state = 0xFFFFFFFFu;
  const uint32_t next = 0xFFFFFFFFu * 1664525u + 1013904223u;
  EXPECT_EQ(hmrace::NextRandom(state, 7), static_cast<int>((next >> 16) % 7));
}

TEST(RaceRandom, NoRangeGivesZeroButStillAdvances) {
  // A zero or negative range returns 0, yet the state still takes one step, so later draws stay in
  // sequence.
  for (int n : {0, -5}) {
    uint32_t state = 1;
    EXPECT_EQ(hmrace::NextRandom(state, n), 0);
    EXPECT_EQ(state, 1664525u + 1013904223u);
  }
}

TEST(RaceRandom, SeedZeroBecomesOne) {
  uint32_t a = 99, b = 99;
  hmrace::SeedRandom(a, 0);
  EXPECT_EQ(a, 1u);
  hmrace::SeedRandom(b, 1);
  // Seed 0 is stored as 1, so both states draw the same values.
  EXPECT_EQ(hmrace::NextRandom(a, 1000), hmrace::NextRandom(b, 1000));
  hmrace::SeedRandom(a, 0x2545F491u);
  EXPECT_EQ(a, 0x2545F491u);
}

TEST(TrackPlanes, MarkSegmentOnlyInsideThePlanes) {
  std::vector<uint16_t> plane(kCourseSegments, 0);
  // Indexes outside 0..kCourseSegments-1 return false and leave the plane unchanged; in-range
  // marks OR into the existing bits, so 0x01 then 0x10 leaves 0x11.
  EXPECT_FALSE(hmrace::MarkSegment(plane.data(), -1, 0x40));
  EXPECT_FALSE(hmrace::MarkSegment(plane.data(), kCourseSegments, 0x40));
  EXPECT_EQ(plane, std::vector<uint16_t>(kCourseSegments, 0));
  EXPECT_TRUE(hmrace::MarkSegment(plane.data(), 0, 0x40));
  EXPECT_TRUE(hmrace::MarkSegment(plane.data(), 1119, 0x01));
  EXPECT_TRUE(hmrace::MarkSegment(plane.data(), 1119, 0x10));
  EXPECT_EQ(plane[0], 0x40);
  EXPECT_EQ(plane[1119], 0x11);
}

TEST(TrackPlanes, CourseLimitsOfEachGame) {
  const auto& first = hmrace::CourseParamsFor(0);
  const auto& second = hmrace::CourseParamsFor(1);
  // A game number outside 0 and 1 gets the first game's parameters.
  EXPECT_EQ(&hmrace::CourseParamsFor(7), &first);
  // The first game's course ends at segment 1089 and the second's at 989.
  EXPECT_TRUE(hmrace::IsOnCourse(first, 1089));
  EXPECT_FALSE(hmrace::IsOnCourse(first, 1090));
  EXPECT_FALSE(hmrace::IsOnCourse(first, -1));
  EXPECT_TRUE(hmrace::IsOnCourse(second, 989));
  EXPECT_FALSE(hmrace::IsOnCourse(second, 990));
  EXPECT_EQ(first.keepMask, 0x1801);
  EXPECT_EQ(second.keepMask, 0x9811);
}

TEST(TrackPlanes, ClearKeepAndFillTouchOnlyTheirPlanesAndSegments) {
  std::vector<uint16_t> planes(hmrace::kTrackPlaneValues, 0xFFFF);
  // Only planes 0 to 4 are cleared, and only at that segment.
  hmrace::ClearSegment(planes.data(), 5);
  for (int p = 0; p < hmrace::kTrackPlaneCount; ++p)
    EXPECT_EQ(planes[p * kCourseSegments + 5], p <= 4 ? 0 : 0xFFFF) << "plane " << p;

  const auto& first = hmrace::CourseParamsFor(0);
  // Starting from 0xFFFF, both object planes keep just the mask's bits, while the flags plane is
  // left alone.
  hmrace::ApplyKeepMask(planes.data(), first, 10);
  hmrace::ApplyKeepMask(planes.data(), first, 1100);  // beyond the piece limit: untouched
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::LeftObjects, 10), 0x1801);
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::RightObjects, 10), 0x1801);
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::Flags, 10), 0xFFFF);
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::LeftObjects, 1100), 0xFFFF);

  // The range is cut at the course limit, so only segments 1085 to 1089 take the curve.
  hmrace::FillCurve(planes.data(), first, 1085, 1095, -7);
  EXPECT_EQ(static_cast<int16_t>(hmrace::PlaneAt(planes.data(), TrackPlane::Curve, 1089)), -7);
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::Curve, 1090), 0xFFFF);
  EXPECT_EQ(hmrace::PlaneAt(planes.data(), TrackPlane::Curve, 1084), 0xFFFF);

  hmrace::ClearAllPlanes(planes.data());
  EXPECT_EQ(planes, std::vector<uint16_t>(hmrace::kTrackPlaneValues, 0));
}

TEST(TrackPlanes, InspectorWords) {
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0x0005), "city side ");
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0x8080), "narrowB arch ");
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0), "straight");
  // One word for the narrowing field, and only for its three meaningful values.
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0x0060), "straight");
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0x0F5A), "sign dash dashW narrowR spr5 curveL curveR narrowWarn ");
  EXPECT_EQ(hmrace::DescribeSegmentFlags(0x3000), "arch ");
}

TEST(TrackPlanes, HashIsFnv1aOfLittleEndianWordsPlaneMajor) {
  std::vector<uint16_t> planes(hmrace::kTrackPlaneValues, 0);
  // Each word is hashed low byte first, so 0x0102 goes in as 0x02 then 0x01.
  planes[0] = 0x0102;                        // plane 0, segment 0
  planes[3 * kCourseSegments + 7] = 0xFFFE;  // elevation -2 at segment 7
  std::vector<uint8_t> bytes(2 * planes.size(), 0);
  bytes[0] = 0x02;
  bytes[1] = 0x01;
  bytes[2 * (3 * kCourseSegments + 7)] = 0xFE;
  bytes[2 * (3 * kCourseSegments + 7) + 1] = 0xFF;
  // These are the 64-bit FNV-1a offset basis and prime.
  uint64_t expected = 0xCBF29CE484222325ull;
  for (uint8_t b : bytes) expected = (expected ^ b) * 0x100000001B3ull;
  EXPECT_EQ(hmrace::HashTrackPlanes(planes.data()), expected);
}

}  // namespace
