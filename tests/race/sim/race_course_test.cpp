/*
 * Tests course building and table loading. BuildRaceCourse fills the track planes from a seed, a
 * variant, a game, an art source and a grudge flag. The result is checked for structural rules,
 * compared with recorded hashes, and rebuilt to show that it is deterministic. LoadRaceTables is
 * then run through a fixture that collects warnings. The first case uses an empty or short
 * executable, which falls back to built-in tables. The second uses a synthetic executable that
 * supplies every table.
 */
#include "race/sim/race_course.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/sim/track_planes.h"
#include "race_tables_fixture.h"
#include "support/pure/amiga_exe_builder.h"

namespace {

using hmrace::kCourseSegments;
using hmrace::TrackPlane;
using SF = hmrace::SegmentFlag;

// One build's inputs together with its recorded plane hash; a hash of 0 means the case is not
// checked against a hash.
struct Tuple {
  int game;
  uint32_t seed;
  int variant;
  ArtSource art;
  bool grudge = false;
  uint64_t hash = 0;
};

// Recorded from the builder once it showed every property that CheckCourse tests.
const Tuple kGolden[] = {
    {0, 12345, 0, ART_AMIGA, false, 0xf4ae768b37a0d482ull},
    {0, 2024, 7, ART_DOS_FIRST, false, 0x77662df30a71ea2bull},
    {1, 12345, 5, ART_AMIGA, false, 0x031fbf68e6839460ull},
    {1, 987654321, 9, ART_DOS_SECOND, false, 0x6b61233ec1e55c72ull},
    {1, 0, 2, ART_DOS_SECOND, false, 0xb519620fe7820aa4ull},
    {0, 1, 3, ART_AMIGA, true, 0xd1a1119c2d20c22cull},
};

std::vector<uint16_t> Build(const Tuple& t) {
  // The planes are prefilled with 0xA5A5, so the zero checks and the hash show that the builder
  // writes every value and does not inherit leftovers.
  std::vector<uint16_t> planes(hmrace::kTrackPlaneValues, 0xA5A5);
  hmrace::BuildRaceCourse(planes.data(), t.seed, t.variant, t.game, t.art, t.grudge);
  return planes;
}

void CheckCourse(const Tuple& t, const std::vector<uint16_t>& planes) {
  // Planes are stored plane by plane, so value p of segment s is planes[p * kCourseSegments + s],
  // as the raw loops below index it.
  const auto at = [&](TrackPlane p, int s) { return hmrace::PlaneAt(planes.data(), p, s); };
  const auto F = [&](int s) { return at(TrackPlane::Flags, s); };
  // A grudge course ends at segment 117: every plane is zero from there on, each earlier segment
  // carries Dash, and segment 88 carries DashW.
  if (t.grudge) {
    for (int s = 117; s < kCourseSegments; ++s)
      for (int p = 0; p < hmrace::kTrackPlaneCount; ++p) ASSERT_EQ(planes[p * kCourseSegments + s], 0) << s;
    EXPECT_TRUE(F(88) & SF::DashW);
    for (int s = 0; s < 117; ++s) EXPECT_TRUE(F(s) & SF::Dash) << s;
    return;
  }
  // Groups start at segments 14, 30, ... 174, eleven in all. Within a group the first segment has
  // at least bits 0x05, the next two have exactly 0x05 in their low byte, and the fourth has
  // exactly 0x01.
  for (int j = 14; j <= 174; j += 16) {
    EXPECT_EQ(F(j) & 0x05, 0x05) << j;
    EXPECT_EQ(F(j + 1) & 0xFF, 0x05) << j;
    EXPECT_EQ(F(j + 2) & 0xFF, 0x05) << j;
    EXPECT_EQ(F(j + 3) & 0xFF, 0x01) << j;
  }
  const bool hm2Dos = t.game == 1 && t.art == ART_DOS_SECOND;
  // Only the second game with the second DOS art leaves bit 0x1000 clear at segment 379. That
  // course marks DashW at 959 and is empty from 990; the others carry 0x2010 at 1019.
  EXPECT_EQ(F(379) & 0x3010, hm2Dos ? 0x0010 : 0x1010);
  if (hm2Dos) {
    EXPECT_TRUE(F(959) & SF::DashW);
    for (int s = 990; s < kCourseSegments; ++s)
      for (int p = 0; p < hmrace::kTrackPlaneCount; ++p) ASSERT_EQ(planes[p * kCourseSegments + s], 0) << s;
  } else {
    EXPECT_EQ(F(1019) & 0x3010, 0x2010);
  }
  for (int s = 0; s < kCourseSegments; ++s) {
    const auto rightGround = static_cast<int16_t>(at(TrackPlane::RightGround, s));
    const uint16_t right = at(TrackPlane::RightObjects, s);
    // First-game courses leave the hazard and side-ground planes empty. In second-game courses the
    // top bit of RightObjects is set exactly when RightGround is negative, and bit 0 is then
    // clear.
    if (t.game == 0) {
      ASSERT_EQ(at(TrackPlane::HazardPos, s) | at(TrackPlane::LeftGround, s) | rightGround, 0) << s;
    } else {
      ASSERT_EQ((right & 0x8000) != 0, rightGround < 0) << s;
      if (rightGround < 0) {
        ASSERT_EQ(right & 0x0001, 0) << s;
      }
    }
  }
}

TEST(RaceCourse, GoldenCourses) {
  for (const Tuple& t : kGolden) {
    SCOPED_TRACE(testing::Message() << "game " << t.game << " seed " << t.seed << " variant " << t.variant
                                    << " art " << t.art << (t.grudge ? " grudge" : ""));
    const std::vector<uint16_t> planes = Build(t);
    CheckCourse(t, planes);
    EXPECT_EQ(hmrace::HashTrackPlanes(planes.data()), t.hash);
    // A second build with the same inputs must give identical planes.
    EXPECT_EQ(Build(t), planes);
  }
}

TEST(RaceCourse, SeedsVariantsAndArtMakeOtherCourses) {
  const Tuple base = kGolden[0];
  const std::vector<uint16_t> planes = Build(base);
  // Each tuple changes one input of the first golden case (seed, variant, art or game), and each
  // change must alter the course.
  for (Tuple t : {Tuple{0, 12346, 0, ART_AMIGA}, Tuple{0, 12345, 1, ART_AMIGA},
                  Tuple{0, 12345, 0, ART_DOS_FIRST}, Tuple{1, 12345, 0, ART_AMIGA}}) {
    EXPECT_NE(Build(t), planes) << t.game << " " << t.seed << " " << t.variant << " " << t.art;
  }
}

class RaceTableLoading : public RaceTablesTest {};

TEST_F(RaceTableLoading, EachRefusedTableWarnsOnce) {
  // The return value counts the refused tables: 3 for game 0 with no data, and 5 for game 1, which
  // also wants the sine and hazard shape tables. Each refused table adds one warning, in the order
  // checked.
  EXPECT_EQ(hmrace::LoadRaceTables({}, 0, ART_AMIGA), 3);
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "Physics tables not found in the executable, using built-in fallbacks",
                            "Scoring tables not found in the executable, using built-in fallbacks",
                            "Track variant table not found in the executable, using built-in fallbacks",
                        }));
  Warnings().clear();
  EXPECT_EQ(hmrace::LoadRaceTables(std::vector<uint8_t>(100, 0), 1, ART_AMIGA), 5);
  ASSERT_EQ(Warnings().size(), 5u);
  EXPECT_EQ(Warnings()[3], "Sine table not found in the executable, using computed values");
  EXPECT_EQ(Warnings()[4], "Hazard shape table not found in the executable, using built-in copy");
  Warnings().clear();
  EXPECT_EQ(hmrace::LoadRaceTables({}, 1, ART_DOS_SECOND), 4);
  // With the scoring table refused, the fallback gives width 5.
  EXPECT_EQ(hmrace::GetScoringTableWidth(), 5);
}

TEST_F(RaceTableLoading, ACompleteExecutableChangesTheCourse) {
  // The builder is given every table the loader looks for. The scoring width is set to 9 so the
  // test can tell the loaded table from the fallback.
  AmigaExeBuilder b(1);
  b.SetPhysicsTables(hmrace::GetPhysicsTables());
  hmrace::ScoringTables scoring = hmrace::GetScoringTables();
  scoring.scoringWidth = 9;
  b.SetScoringTables(scoring);
  b.SetTrackVariantTable(std::vector<std::vector<int>>(10, std::vector<int>(13, 9)));
  b.SetHillSteps(std::vector<int>(hmrace::kHillSteps, 1));
  std::vector<uint8_t> sine(hmrace::kSineEntries);
  for (int i = 0; i < hmrace::kSineEntries; ++i)
    sine[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 255 / 90);
  b.SetSineTable(sine);
  std::vector<std::array<uint8_t, 4>> rects(hmrace::kHazardDistanceRows, {1, 2, 3, 4});
  b.SetRoadsideShapeRecord(7, 284, rects);
  b.SetRoadsideShapeRecord(22, 297, rects);
  b.SetRoadsideShapeRecord(8, 285, rects);

  const Tuple t{1, 12345, 5, ART_AMIGA, false, 0};
  // Built before loading, so it uses whatever tables were in effect beforehand and serves as the
  // baseline.
  const std::vector<uint16_t> builtIn = Build(t);
  EXPECT_EQ(hmrace::LoadRaceTables(b.Build(), 1, ART_AMIGA), 0);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(hmrace::GetScoringTableWidth(), 9);
  // The fourth byte of the supplied rectangle {1, 2, 3, 4} comes back, so the hazard shape record
  // was read.
  EXPECT_EQ(hmrace::HazardShapeRect(2, 0)[3], 4);
  const std::vector<uint16_t> loaded = Build(t);
  EXPECT_NE(loaded, builtIn);
  // Every piece of the loaded table narrows both sides; the elevation climbs one step a segment.
  EXPECT_TRUE(hmrace::PlaneAt(loaded.data(), TrackPlane::Flags, 400) & SF::NarrowB);
  EXPECT_EQ(static_cast<int16_t>(hmrace::PlaneAt(loaded.data(), TrackPlane::Elevation, 389)), 10);
}

}  // namespace
