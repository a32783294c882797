/*
 * Tests the course builder. Each piece function writes curve, elevation, flag and roadside-object
 * values into one flat uint16_t plane buffer and advances a CourseCursor that holds a segment and
 * a running curve. BuildPiece picks a piece by type and game, and BuildCourse lays out a whole
 * course for a variant on top of road segments built earlier. LoadTrackVariantTable replaces one
 * game's variant rows, and for the second game also its hill steps, taken from an executable
 * image. An image that fails any check changes nothing.
 */
#include "race/sim/course_pieces.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/race_random.h"
#include "race/sim/road_segments.h"
#include "race_tables_fixture.h"
#include "support/pure/amiga_exe_builder.h"

namespace {

using hmrace::CourseCursor;
using hmrace::kCourseSegments;
using hmrace::TrackPlane;
using SF = hmrace::SegmentFlag;

// Parameter set 0 is used for the first game and set 1 for the second; every piece function takes
// one of them.
const hmrace::CourseParams& kFirst = hmrace::CourseParamsFor(0);
const hmrace::CourseParams& kSecond = hmrace::CourseParamsFor(1);

struct Course {
  // The buffer starts all zero, so comparing it with a fresh Course().planes proves that a call
  // wrote nothing.
  std::vector<uint16_t> planes = std::vector<uint16_t>(hmrace::kTrackPlaneValues, 0);
  uint16_t* data() { return planes.data(); }
  uint16_t& At(TrackPlane p, int s) { return hmrace::PlaneAt(planes.data(), p, s); }
  // Values are stored as uint16_t and read back as int16_t, so a stored -135 reads as -135 and not
  // 65401.
  int Curve(int s) { return static_cast<int16_t>(At(TrackPlane::Curve, s)); }
  int Elevation(int s) { return static_cast<int16_t>(At(TrackPlane::Elevation, s)); }
  uint16_t F(int s) { return At(TrackPlane::Flags, s); }
};

TEST(CoursePieces, CurvesStepFromTheCursorsCurve) {
  Course c;
  CourseCursor cur;
  hmrace::PieceCurveLeft(c.data(), kFirst, cur);
  // The piece spans 51 segments: flags from 390, then a 40-segment curve run at 401..440.
  EXPECT_EQ(cur.segment, 390 + 51);
  EXPECT_EQ(cur.curve, 120);
  EXPECT_TRUE(c.F(390) & SF::CurveL);
  EXPECT_TRUE(c.F(395) & SF::CurveL);
  for (int i = 0; i < 40; ++i) {
    // The curve climbs by 3 per segment from 0 at 401, so 440 holds 117 and the cursor ends one
    // step further, at 120.
    EXPECT_EQ(c.Curve(401 + i), 3 * i);
    EXPECT_TRUE(c.F(401 + i) & SF::Dash);
  }
  EXPECT_FALSE(c.F(400) & SF::Dash);

  Course r;
  CourseCursor right;
  hmrace::PieceCurveRight(r.data(), kFirst, right);
  // The right run falls linearly to -132 at 440 (0 at 396). As with the left curve, the cursor
  // ends one step past the last written value, at -135.
  EXPECT_EQ(right.curve, -135);
  EXPECT_EQ(right.segment, 390 + 51);
  EXPECT_TRUE(r.F(390) & SF::CurveR);
  EXPECT_TRUE(r.F(393) & SF::CurveR);
  EXPECT_EQ(r.Curve(396), 0);
  EXPECT_EQ(r.Curve(440), -132);

  Course from10;
  CourseCursor ten{390, 10};
  hmrace::PieceCurveLeft(from10.data(), kFirst, ten);
  EXPECT_EQ(from10.Curve(390), 10);  // the entry direction until the run begins
  EXPECT_EQ(from10.Curve(401), 9);
  // The run starts from 9 at 401, so 40 steps of 3 end the cursor at 9 + 120 = 129.
  EXPECT_EQ(ten.curve, 9 + 120);

  // The second game's step.
  Course second;
  CourseCursor cur2;
  hmrace::PieceCurveLeft(second.data(), kSecond, cur2);
  // The second game steps by 7: 402 is one step in, and 40 steps give 280.
  EXPECT_EQ(second.Curve(402), 7);
  EXPECT_EQ(cur2.curve, 280);
}

TEST(CoursePieces, SBendsEndOffCentre) {
  Course a;
  CourseCursor left;
  hmrace::PieceSBendLeftRight(a.data(), kFirst, left);
  // Left-right ends 90 segments on at 480 with the curve at -9, not back at 0. Right-left ends at
  // 39.
  EXPECT_EQ(left.curve, -9);
  EXPECT_EQ(left.segment, 480);
  EXPECT_TRUE(a.At(TrackPlane::RightObjects, 391) & 0x2000);
  EXPECT_TRUE(a.At(TrackPlane::RightObjects, 397) & 0x2000);
  Course b;
  CourseCursor right;
  hmrace::PieceSBendRightLeft(b.data(), kFirst, right);
  EXPECT_EQ(right.curve, 39);
  EXPECT_TRUE(b.At(TrackPlane::RightObjects, 397) & 0x4000);
  // The runs step by 3 in the second game too.
  Course c;
  CourseCursor second;
  hmrace::PieceSBendRightLeft(c.data(), kSecond, second);
  // This is the same 39 as the first game, so S-bends do not use the second game's step of 7.
  EXPECT_EQ(second.curve, 39);
}

TEST(CoursePieces, HillsAndDips) {
  Course c;
  CourseCursor hill;
  hmrace::PieceHill(c.data(), kFirst, hill, false);
  // The hill spans 50 segments. Elevation stays 0 to 409, rises by 1 per segment from 410, goes
  // below zero at 431 and is back to 0 at 432.
  EXPECT_EQ(hill.segment, 440);
  EXPECT_EQ(c.Elevation(409), 0);
  EXPECT_EQ(c.Elevation(410), 1);
  EXPECT_EQ(c.Elevation(413), 4);
  EXPECT_EQ(c.Elevation(431), -1);
  EXPECT_EQ(c.Elevation(432), 0);
  CourseCursor dip{500, -6};
  // A dip mirrors the profile, starting negative. The piece also writes the cursor's entry curve
  // of -6 across its segments up to 549.
  hmrace::PieceHill(c.data(), kFirst, dip, true);
  EXPECT_EQ(c.Elevation(510), -1);
  EXPECT_EQ(c.Elevation(525), 4);
  EXPECT_EQ(c.Curve(549), -6);
  EXPECT_EQ(c.Curve(550), 0);
  CourseCursor longDip{600, 0};
  // The long dip still ends 50 segments on, but reaches 5 by 624 where the short one has 4 by 525.
  hmrace::PieceLongHill(c.data(), kFirst, longDip, true);
  EXPECT_EQ(longDip.segment, 650);
  EXPECT_EQ(c.Elevation(608), -1);
  EXPECT_EQ(c.Elevation(624), 5);

  // Profiles stop at the piece limit.
  Course end;
  CourseCursor late{1060, 0};
  // Starting at 1060, elevation is written only below 1090, and the cursor ends at 1098 rather
  // than 1110.
  hmrace::PieceHill(end.data(), kFirst, late, false);
  EXPECT_EQ(late.segment, 1090 + 8);
  EXPECT_EQ(end.Elevation(1089), 1);
  EXPECT_EQ(end.Elevation(1090), 0);
}

TEST(CoursePieces, NarrowingsOfTheFirstGame) {
  Course c;
  // Every segment from 390 to 419 is preset, so the test shows which bits the piece clears,
  // replaces or keeps.
  for (int s = 390; s < 420; ++s) c.At(TrackPlane::Flags, s) = 0x8008;  // overhead and dash
  CourseCursor cur;
  hmrace::PieceNarrowRight(c.data(), kFirst, cur);
  // The cursor ends at 413 but the flags are touched only up to 409; 410 keeps its preset.
  EXPECT_EQ(cur.segment, 413);
  EXPECT_TRUE(c.At(TrackPlane::RightObjects, 393) & 0x0800);
  EXPECT_TRUE(c.At(TrackPlane::RightObjects, 398) & 0x1000);
  EXPECT_EQ(c.F(397), 0);  // no dash, no overhead structure
  // 399..408 hold NarrowR alone: the preset bits are replaced, not combined.
  for (int s = 399; s < 409; ++s) EXPECT_EQ(c.F(s), SF::NarrowR) << s;
  EXPECT_EQ(c.F(409), 0);
  EXPECT_EQ(c.F(410), 0x8008);

  Course both;
  for (int s = 390; s < 430; ++s) both.At(TrackPlane::Flags, s) = 0x4000;
  CourseCursor b;
  hmrace::PieceNarrowBoth(both.data(), kFirst, b);
  EXPECT_EQ(b.segment, 420);
  // Here the first segment keeps its preset bit and gains 0x0008, while 400..419 are overwritten
  // with NarrowB.
  EXPECT_EQ(both.F(390), 0x4008);
  for (int s = 400; s < 420; ++s) EXPECT_EQ(both.F(s), SF::NarrowB) << s;
  EXPECT_EQ(both.F(420), 0);  // the segment after the piece loses its overhead bits too
  EXPECT_EQ(both.F(421), 0x4000);
}

TEST(CoursePieces, SecondGameNarrowingNeedsUnevenGround) {
  Course flat;
  CourseCursor cur;
  // On all-zero planes, type 7 for the second game writes nothing and leaves the cursor at 390.
  hmrace::BuildPiece(flat.data(), kSecond, cur, 7);
  EXPECT_EQ(cur.segment, 390);
  EXPECT_EQ(flat.planes, Course().planes);

  Course hill;
  // BuildGroundPlanes gives the ground values that the second game's narrowing checks, and every
  // LeftObjects entry is preset to 0x1011 to see what is cleared.
  hmrace::BuildGroundPlanes(hill.data(), 990);
  for (int s = 0; s < kCourseSegments; ++s) hill.At(TrackPlane::LeftObjects, s) = 0x1011;
  CourseCursor at{390, 5};
  hmrace::BuildPiece(hill.data(), kSecond, at, 8);
  // Type 8 builds a left narrowing at 400..404 with a marker at 394, leaves 399 alone, ends at 408
  // and carries the entry curve 5 through 407.
  EXPECT_EQ(at.segment, 408);
  EXPECT_TRUE(hill.At(TrackPlane::LeftObjects, 394) & 0x0800);
  EXPECT_EQ(hill.At(TrackPlane::LeftObjects, 399), 0x1011);
  for (int s = 400; s < 405; ++s) {
    EXPECT_EQ(hill.F(s), SF::NarrowL) << s;
    EXPECT_EQ(hill.At(TrackPlane::LeftObjects, s), 0) << s;  // no posts, no rock piles
  }
  EXPECT_EQ(hill.Curve(407), 5);
}

TEST(CoursePieces, SecondGameHasNoHillPieces) {
  for (int type : {3, 4, 5, 6}) {
    Course a, b;
    CourseCursor ca, cb;
    hmrace::BuildPiece(a.data(), kSecond, ca, type);
    // For the second game, types 3 and 5 build exactly a right curve and types 4 and 6 exactly a
    // left curve.
    if (type == 3 || type == 5) {
      hmrace::PieceCurveRight(b.data(), kSecond, cb);
    } else {
      hmrace::PieceCurveLeft(b.data(), kSecond, cb);
    }
    EXPECT_EQ(a.planes, b.planes) << type;
    EXPECT_EQ(ca.curve, cb.curve) << type;
  }
  Course none;
  CourseCursor cur;
  // Types 0, 12 and -1 are each ignored: no plane changes and the cursor stays at 390.
  for (int type : {0, 12, -1}) hmrace::BuildPiece(none.data(), kFirst, cur, type);
  EXPECT_EQ(cur.segment, 390);
  EXPECT_EQ(none.planes, Course().planes);
}

Course BuiltCourse(uint32_t seed, int variant, int game, ArtSource art) {
  Course c;
  uint32_t rng = 0;
  // The random stream is seeded first, and road segments are written before BuildCourse lays
  // pieces over them. Game 1 passes true for the second game.
  hmrace::SeedRandom(rng, seed);
  hmrace::BuildRoadSegments(c.data(), rng, art, game == 1);
  hmrace::BuildCourse(c.data(), variant, game, art);
  return c;
}

// These tests read or replace the shared variant and hill tables, so they run under
// RaceTablesTest.
class Course_ : public RaceTablesTest {};

TEST_F(Course_, VariantsWrap) {
  // Variants wrap modulo 10 in both games: -1 gives 9, 13 gives 3. Neighbouring variants still
  // differ.
  EXPECT_EQ(BuiltCourse(3, -1, 0, ART_AMIGA).planes, BuiltCourse(3, 9, 0, ART_AMIGA).planes);
  EXPECT_EQ(BuiltCourse(3, 13, 1, ART_AMIGA).planes, BuiltCourse(3, 3, 1, ART_AMIGA).planes);
  EXPECT_NE(BuiltCourse(3, 2, 0, ART_AMIGA).planes, BuiltCourse(3, 3, 0, ART_AMIGA).planes);
}

TEST_F(Course_, FirstGameEndsLevelAndStraight) {
  for (int variant = 0; variant < 10; ++variant) {
    Course c = BuiltCourse(11, variant, 0, ART_DOS_FIRST);
    // Every first-game variant is flat and straight from 1090 to the last segment.
    for (int s = 1090; s < kCourseSegments; ++s) {
      EXPECT_EQ(c.Curve(s), 0) << variant << " " << s;
      EXPECT_EQ(c.Elevation(s), 0) << variant << " " << s;
    }
    for (int s = 380; s < 390; ++s) EXPECT_EQ(c.Curve(s), 0);
    // Segment 379 must have both bits of 0x1010 set.
    EXPECT_EQ(c.F(379) & 0x1010, 0x1010);
  }
}

TEST_F(Course_, SecondGameElevationFollowsTheHillTable) {
  Course c = BuiltCourse(11, 4, 1, ART_AMIGA);
  const int16_t* hill = hmrace::HillSteps();
  for (int s = 380; s < 990; ++s) {
    // One hill step covers 10 segments, for example 395 adds hill[1]. Segments 920..969 and
    // NarrowB segments add nothing.
    const int g = (s - 380) / 10;
    const bool level = (s >= 920 && s < 970) || (c.F(s) & SF::NarrowB);
    EXPECT_EQ(c.Elevation(s), c.Elevation(s - 1) + (level ? 0 : hill[g])) << s;
  }
  EXPECT_EQ(c.F(959) & SF::DashW, 0);
  Course dos = BuiltCourse(11, 4, 1, ART_DOS_SECOND);
  // Only DOS second-game art sets DashW at 959.
  EXPECT_TRUE(dos.F(959) & SF::DashW);
}

std::vector<std::vector<int>> Rows(int n, int value) {
  // Ten rows, one per variant, each with n entries.
  return std::vector<std::vector<int>>(10, std::vector<int>(static_cast<size_t>(n), value));
}

std::vector<int> Hill(int value) {
  return std::vector<int>(hmrace::kHillSteps, value);
}

TEST_F(Course_, VariantTablesFromTheExecutable) {
  AmigaExeBuilder first(0);
  auto rows = Rows(12, 9);
  rows[4][11] = 11;
  first.SetTrackVariantTable(rows);
  std::vector<uint8_t> exe = first.Build();
  // The image is cut to end exactly at 181170 + 240; one byte shorter is refused below.
  exe.resize(181170 + 240);
  ASSERT_TRUE(hmrace::LoadTrackVariantTable(exe, false));
  EXPECT_EQ(hmrace::TrackVariantRow(0, 4)[11], 11);
  // Only 12 entries are loaded for the first game, so entry 12 reads 0.
  EXPECT_EQ(hmrace::TrackVariantRow(0, 4)[12], 0);
  EXPECT_EQ(hmrace::TrackVariantRow(1, 0)[0], 2);  // the other game's table stays

  AmigaExeBuilder second(1);
  second.SetTrackVariantTable(Rows(13, 1));
  second.SetHillSteps(Hill(-2));
  exe = second.Build();
  // The second game needs 122 bytes past 262150, for 13-entry rows plus hill steps.
  exe.resize(262150 + 122);
  ASSERT_TRUE(hmrace::LoadTrackVariantTable(exe, true));
  EXPECT_EQ(hmrace::TrackVariantRow(1, 9)[12], 1);
  EXPECT_EQ(hmrace::HillSteps()[60], -2);
}

TEST_F(Course_, RefusedVariantTablesChangeNothing) {
  for (int bad : {0, 12}) {
    AmigaExeBuilder b(0);
    auto rows = Rows(12, 5);
    // A single 0 or 12 anywhere refuses the whole table, while rows of 5, 9 and 11 load.
    rows[7][3] = bad;
    b.SetTrackVariantTable(rows);
    EXPECT_FALSE(hmrace::LoadTrackVariantTable(b.Build(), false)) << bad;
    EXPECT_EQ(hmrace::TrackVariantRow(0, 0)[0], 2);
  }
  AmigaExeBuilder shortTable(0);
  shortTable.SetTrackVariantTable(Rows(12, 5));
  std::vector<uint8_t> exe = shortTable.Build();
  exe.resize(181170 + 239);
  EXPECT_FALSE(hmrace::LoadTrackVariantTable(exe, false));

  // A good second-game table with one bad hill step is refused whole; so is one without room for
  // the hill steps.
  AmigaExeBuilder badHill(1);
  badHill.SetTrackVariantTable(Rows(13, 5));
  auto hill = Hill(1);
  // Steps of 1 and -2 load, but a 3 refuses the table.
  hill[30] = 3;
  badHill.SetHillSteps(hill);
  EXPECT_FALSE(hmrace::LoadTrackVariantTable(badHill.Build(), true));
  AmigaExeBuilder noHill(1);
  noHill.SetTrackVariantTable(Rows(13, 5));
  noHill.SetHillSteps(Hill(1));
  exe = noHill.Build();
  exe.resize(262150 + 121);
  EXPECT_FALSE(hmrace::LoadTrackVariantTable(exe, true));
  // After the refusals the default values are still in place: row entry 2, hill steps 1 and -2.
  EXPECT_EQ(hmrace::TrackVariantRow(1, 0)[0], 2);
  EXPECT_EQ(hmrace::HillSteps()[0], 1);
  EXPECT_EQ(hmrace::HillSteps()[1], -2);
}

}  // namespace
