/*
 * Tests how BuildRoadSegments fills the track planes from a seeded random state for each art
 * source and game. The town part comes first (segments 0–179), then the road part with dashes,
 * signs, posts, elevations and start/finish flags. Further tests check the steps run on a built
 * road: BuildGrudgeStrip moves the drag strip to the start, BuildGroundPlanes writes the second
 * game's ground heights, and PlaceHm2Hazards adds hazards in the second game only. The
 * HazardShapes tests cover a global hazard shape table. It starts from a built-in copy, and
 * LoadHazardShapeTable replaces it only when the image's roadside records are accepted; a refused
 * image leaves whatever table was there. BuildRoad runs SeedRandom before building, so equal seeds
 * give equal planes.
 */
#include "race/sim/road_segments.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/race_random.h"
#include "race/sim/track_planes.h"
#include "race_tables_fixture.h"
#include "support/pure/amiga_exe_builder.h"

namespace {

using hmrace::kCourseSegments;
using hmrace::TrackPlane;
using OB = hmrace::ObjectBit;
using SF = hmrace::SegmentFlag;

// At reinterprets the stored word as signed, so an elevation stored as 0xFFFD reads as -3. L, R
// and F return raw bits for masking.
struct Road {
  std::vector<uint16_t> planes = std::vector<uint16_t>(hmrace::kTrackPlaneValues, 0);
  uint16_t L(int s) const { return hmrace::PlaneAt(planes.data(), TrackPlane::LeftObjects, s); }
  uint16_t R(int s) const { return hmrace::PlaneAt(planes.data(), TrackPlane::RightObjects, s); }
  uint16_t F(int s) const { return hmrace::PlaneAt(planes.data(), TrackPlane::Flags, s); }
  int16_t At(TrackPlane p, int s) const { return static_cast<int16_t>(hmrace::PlaneAt(planes.data(), p, s)); }
};

// rng must be seeded before BuildRoadSegments. It is passed by reference, so building consumes it.
Road BuildRoad(uint32_t seed, ArtSource art, bool secondGame) {
  Road r;
  uint32_t rng = 0;
  hmrace::SeedRandom(rng, seed);
  hmrace::BuildRoadSegments(r.planes.data(), rng, art, secondGame);
  return r;
}

struct Variant {
  ArtSource art;
  bool secondGame;
};
// Covers first-game roads with Amiga and first DOS art, and second-game roads with Amiga and
// second DOS art.
const Variant kVariants[] = {
    {ART_AMIGA, false}, {ART_DOS_FIRST, false}, {ART_AMIGA, true}, {ART_DOS_SECOND, true}};

TEST(RoadSegments, TownCrossStreetsAndDestinations) {
  for (const Variant& v : kVariants) {
    for (uint32_t seed : {1u, 777u}) {
      const Road r = BuildRoad(seed, v.art, v.secondGame);
      SCOPED_TRACE(testing::Message() << "art " << v.art << " second " << v.secondGame << " seed " << seed);
      for (int s = 0; s < 180; ++s) EXPECT_TRUE(r.F(s) & SF::City) << s;
      // A cross street starts every 16 segments from 14 (14, 30, …, 174). Its first three segments
      // carry City|Side, the fourth only City, and all of them are bare except left Object40.
      // Object40 also flanks the street at right j-1 and left j+3.
      for (int j = 14; j <= 174; j += 16) {
        EXPECT_EQ(r.F(j) & (SF::City | SF::Side), SF::City | SF::Side) << j;
        EXPECT_EQ(r.F(j + 1) & 0xFF, SF::City | SF::Side) << j;
        EXPECT_EQ(r.F(j + 2) & 0xFF, SF::City | SF::Side) << j;
        EXPECT_EQ(r.F(j + 3) & 0xFF, SF::City) << j;
        for (int s = j + 1; s <= j + 3; ++s) {
          EXPECT_EQ(r.L(s) & ~OB::Object40, 0) << s;
          EXPECT_EQ(r.R(s), 0) << s;
        }
        EXPECT_TRUE(r.R(j - 1) & OB::Object40) << j;
        EXPECT_TRUE(r.L(j + 3) & OB::Object40) << j;
      }
      EXPECT_TRUE(r.R(44) & OB::Post);
      EXPECT_TRUE(r.L(108) & OB::Post);
      EXPECT_TRUE(r.L(156) & OB::Post);
      // Only first-game roads put Object1000 at left 29 and Object800 at left 130.
      const uint16_t narrowings = v.secondGame ? 0 : OB::Object1000;
      EXPECT_EQ(r.L(29) & OB::Object1000, narrowings);
      EXPECT_EQ(r.L(130) & OB::Object800, v.secondGame ? 0 : OB::Object800);
    }
  }
}

TEST(RoadSegments, ShortBuildingEndsTakeNoRandomObjects) {
  int shortEnds = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const Road r = BuildRoad(seed, seed % 2 ? ART_AMIGA : ART_DOS_FIRST, false);
    for (int j = 0; j < 180; ++j) {
      // Within each 16-segment block, building ends at offsets 4, 8 and 12 on the left and 4, 7
      // and 11 on the right must carry neither Object20 nor Object100.
      const int m = j % 16;
      if ((m == 4 || m == 8 || m == 12) && (r.L(j) & OB::BuildingEnd)) {
        ++shortEnds;
        EXPECT_EQ(r.L(j) & (OB::Object20 | OB::Object100), 0) << seed << " " << j;
      }
      if ((m == 4 || m == 7 || m == 11) && (r.R(j) & OB::BuildingEnd)) {
        EXPECT_EQ(r.R(j) & (OB::Object20 | OB::Object100), 0) << seed << " " << j;
      }
    }
  }
  // Requiring more than 100 left ends over 40 seeds keeps the check above from passing on no
  // cases.
  EXPECT_GT(shortEnds, 100);
}

TEST(RoadSegments, RoadPartStartFinishAndStrip) {
  for (const Variant& v : {kVariants[0], kVariants[1], kVariants[2]}) {
    const Road r = BuildRoad(4242, v.art, v.secondGame);
    // Amiga art repeats every 8 segments and DOS art every 4. With c = 4, dashes fall where
    // (s+1)%4 == 0 (183, 187, …), signs where (s+2)%8 == 0 (182, 190, …), and posts on both sides
    // at multiples of 4.
    const int c = v.art == ART_AMIGA ? 8 : 4;
    for (int s = 180; s < kCourseSegments; ++s) {
      // The start and finish segments break the pattern and are checked against raw masks below.
      if (s == 379 || s == 1019) continue;
      EXPECT_EQ((r.F(s) & SF::Dash) != 0, (s + 1) % c == 0) << s;
      EXPECT_EQ((r.F(s) & SF::Sign) != 0, (s + 2) % (2 * c) == 0) << s;
      if (s % c == 0) {
        EXPECT_TRUE(r.L(s) & r.R(s) & OB::Post) << s;
      }
    }
    EXPECT_EQ(r.F(379) & 0x3010, 0x1010);
    EXPECT_EQ(r.F(1019) & 0x3010, 0x2010);
    for (int s : {379, 1019}) {
      EXPECT_EQ(r.L(s) & ~0x1801, 0) << s;
      EXPECT_EQ(r.R(s) & ~0x1801, 0) << s;
    }
    EXPECT_TRUE(r.F(385) & SF::Spr5);
    EXPECT_EQ(r.At(TrackPlane::Elevation, 220), 1);
    EXPECT_EQ(r.At(TrackPlane::Elevation, 232), -3);
    EXPECT_EQ(r.At(TrackPlane::Elevation, 259), -3);
    EXPECT_EQ(r.At(TrackPlane::Elevation, 237), 0);
    // One overhead structure over the drag strip, two more over the road part.
    int overheads = 0;
    // Overheads are counted by the 0xC000 flag bits anywhere in the road part, which allows one to
    // three.
    for (int s = 180; s < kCourseSegments; ++s) overheads += (r.F(s) & 0xC000) != 0;
    EXPECT_GE(overheads, 1);
    EXPECT_LE(overheads, 3);
    // BuildRoadSegments never writes HazardPos or LeftGround; PlaceHm2Hazards and
    // BuildGroundPlanes fill them.
    for (int s = 0; s < kCourseSegments; ++s) {
      EXPECT_EQ(r.At(TrackPlane::HazardPos, s), 0);
      EXPECT_EQ(r.At(TrackPlane::LeftGround, s), 0);
    }
  }
}

TEST(RoadSegments, SecondGameDosRoad) {
  // Second DOS art differs: segment 1019 has no flags, and every plane is zero from segment 990
  // on.
  const Road r = BuildRoad(4242, ART_DOS_SECOND, true);
  EXPECT_EQ(r.F(379) & 0x3010, SF::DashW);  // no banner
  EXPECT_EQ(r.L(379) & ~0x1811, 0);
  EXPECT_EQ(r.F(1019), 0);
  for (int s = 990; s < kCourseSegments; ++s)
    for (int p = 0; p < hmrace::kTrackPlaneCount; ++p) EXPECT_EQ(r.planes[p * kCourseSegments + s], 0) << s;
  // The town has no 0x20 objects with these pictures.
  for (int s = 0; s < 180; ++s) EXPECT_EQ((r.L(s) | r.R(s)) & OB::Object20, 0) << s;
  EXPECT_TRUE(r.F(385) & SF::Spr5);
  bool leftDrop = false;
  for (int s = 180; s < 990; ++s) leftDrop |= (r.L(s) & OB::Object8000) != 0;
  // At least one left Object8000 must appear between 180 and 989.
  EXPECT_TRUE(leftDrop);
}

TEST(RoadSegments, SameSeedSameRoadOtherSeedOtherRoad) {
  for (const Variant& v : kVariants) {
    EXPECT_EQ(BuildRoad(99, v.art, v.secondGame).planes, BuildRoad(99, v.art, v.secondGame).planes);
    EXPECT_NE(BuildRoad(99, v.art, v.secondGame).planes, BuildRoad(100, v.art, v.secondGame).planes);
  }
}

// The grudge strip is segments 191–307 of the road moved to 0–116. Plane 2 gains Dash on each of
// those segments and DashW at 88; everything after 116 is cleared.
TEST(RoadSegments, GrudgeStripIsTheDragStripMovedToTheStart) {
  const Road road = BuildRoad(5, ART_AMIGA, false);
  Road r = road;
  hmrace::BuildGrudgeStrip(r.planes.data());
  for (int i = 0; i < 117; ++i) {
    for (int p = 0; p < hmrace::kTrackPlaneCount; ++p) {
      uint16_t expected = road.planes[p * kCourseSegments + 191 + i];
      if (p == 2) expected |= SF::Dash | (i == 88 ? SF::DashW : 0);
      EXPECT_EQ(r.planes[p * kCourseSegments + i], expected) << i << " plane " << p;
    }
  }
  for (int s = 117; s < kCourseSegments; ++s)
    for (int p = 0; p < hmrace::kTrackPlaneCount; ++p) EXPECT_EQ(r.planes[p * kCourseSegments + s], 0) << s;
}

TEST(RoadSegments, GroundPlanesOfTheSecondGame) {
  Road r;
  for (int s = 0; s < kCourseSegments; ++s)
    hmrace::PlaneAt(r.planes.data(), TrackPlane::RightObjects, s) = OB::Post;
  // The count 990 bounds the written segments; ground at 990 and later stays 0.
  hmrace::BuildGroundPlanes(r.planes.data(), 990);
  const auto left = [&](int s) { return r.At(TrackPlane::LeftGround, s); };
  const auto right = [&](int s) { return r.At(TrackPlane::RightGround, s); };
  EXPECT_EQ(left(379), 0);
  // Left ground ramps by 200 per segment from 380 (200) to 399 (4000), returns to 0 by 419,
  // reaches -4000 at 519 and 0 at 619, and holds 4000 from 719 to 989.
  EXPECT_EQ(left(380), 200);
  EXPECT_EQ(left(399), 4000);
  EXPECT_EQ(left(419), 0);
  EXPECT_EQ(left(519), -4000);
  EXPECT_EQ(left(619), 0);
  EXPECT_EQ(left(719), 4000);
  EXPECT_EQ(left(989), 4000);
  EXPECT_EQ(left(990), 0);  // beyond the count
  for (int s = 0; s < kCourseSegments; ++s) {
    // Right ground mirrors left ground with the opposite sign. Negative right ground means a drop,
    // which carries Object8000 instead of Post.
    EXPECT_EQ(right(s), s < 990 ? -left(s) : 0) << s;
    const bool drop = right(s) < 0;
    EXPECT_EQ((r.R(s) & OB::Object8000) != 0, drop) << s;
    EXPECT_EQ((r.R(s) & OB::Post) != 0, !drop) << s;
  }
  EXPECT_TRUE(r.R(380) & OB::Object8000);
  EXPECT_FALSE(r.R(419) & OB::Object8000);
  // At 418 the right ground is still below zero; at 419 it has reached 0, which is not a drop.
  EXPECT_TRUE(r.R(418) & OB::Object8000);
  EXPECT_TRUE(r.R(700) & OB::Object8000);
}

TEST(RoadSegments, HazardsOnlyInTheSecondGame) {
  Road first = BuildRoad(31, ART_AMIGA, false);
  const Road before = first;
  uint32_t rng = 1234;
  // Game 0 must leave both the planes and the random state untouched.
  hmrace::PlaceHm2Hazards(first.planes.data(), rng, 0);
  EXPECT_EQ(first.planes, before.planes);
  EXPECT_EQ(rng, 1234u);

  int rocks = 0, pushers = 0, piles = 0;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    Road r = BuildRoad(seed, ART_AMIGA, true);
    // Seeded directly rather than through SeedRandom, giving each road its own hazard sequence.
    uint32_t hazardRng = seed * 7919;
    hmrace::PlaceHm2Hazards(r.planes.data(), hazardRng, 1);
    for (int s = 0; s < kCourseSegments; ++s) {
      const int pos = r.At(TrackPlane::HazardPos, s);
      const bool rock = s > 400 && (r.F(s) & SF::Side);
      const bool pusher = s > 400 && s < 990 && (r.F(s) & 0x1000);
      // HazardPos is non-zero exactly at rocks (Side segments past 400) and pushers (0x1000-flag
      // segments in 401–989), and always in 1..16.
      EXPECT_EQ(pos != 0, rock || pusher) << s;
      if (pos != 0) {
        EXPECT_GE(pos, 1);
        EXPECT_LE(pos, 16);
      }
      rocks += rock;
      pushers += pusher;
      // A rock pile at a left building end raises the next segment's left ground and puts
      // Object1000 on the segment before.
      if (s > 240 && s < 990 && (r.L(s) & OB::BuildingEnd)) {
        EXPECT_GT(r.At(TrackPlane::LeftGround, s + 1), 0);
        EXPECT_TRUE(r.L(s - 1) & OB::Object1000);
        ++piles;
      }
    }
  }
  EXPECT_GT(rocks, 0);
  EXPECT_GT(pushers, 0);
  EXPECT_GT(piles, 0);
}

class HazardShapes : public RaceTablesTest {};

// One rectangle per distance row r: (r, 2r, w, 11-r). The last byte gives row 10 a value of 1, and
// w = 0 yields an empty rectangle.
std::vector<std::array<uint8_t, 4>> Rects(uint8_t w) {
  std::vector<std::array<uint8_t, 4>> out;
  for (int r = 0; r < hmrace::kHazardDistanceRows; ++r)
    out.push_back({static_cast<uint8_t>(r), static_cast<uint8_t>(2 * r), w, static_cast<uint8_t>(11 - r)});
  return out;
}

// Record 22 takes secondId; the loader accepts 297 and refuses 298 (tests below).
AmigaExeBuilder HazardExe(uint16_t secondId, uint8_t w) {
  AmigaExeBuilder b(1);
  b.SetRoadsideShapeRecord(7, 284, Rects(w));
  b.SetRoadsideShapeRecord(22, secondId, Rects(w));
  b.SetRoadsideShapeRecord(8, 285, Rects(w));
  return b;
}

TEST_F(HazardShapes, BuiltInCopy) {
  EXPECT_EQ(hmrace::HazardShapeSpriteId(0), 283);
  EXPECT_EQ(hmrace::HazardShapeSpriteId(1), 296);
  EXPECT_EQ(hmrace::HazardShapeSpriteId(2), 284);
  // Hazard numbers outside 0..2 have sprite id 0.
  EXPECT_EQ(hmrace::HazardShapeSpriteId(3), 0);
  EXPECT_EQ(hmrace::HazardShapeSpriteId(-1), 0);
  const uint8_t* rect = hmrace::HazardShapeRect(1, 3);
  EXPECT_EQ(rect[0], 25);
  EXPECT_EQ(rect[1], 10);
  EXPECT_EQ(rect[2], 13);
  EXPECT_EQ(rect[3], 3);
  EXPECT_EQ(hmrace::HazardShapeRect(2, 10)[2], 2);
  // Out-of-range hazards or rows get an all-zero rectangle.
  for (const auto& [hazard, row] : {std::pair{0, 11}, std::pair{0, -1}, std::pair{3, 0}, std::pair{-1, 2}}) {
    const uint8_t* none = hmrace::HazardShapeRect(hazard, row);
    EXPECT_EQ(none[0] | none[1] | none[2] | none[3], 0) << hazard << " " << row;
  }
}

TEST_F(HazardShapes, LoadedFromTheRoadsideRecords) {
  ASSERT_TRUE(hmrace::LoadHazardShapeTable(HazardExe(297, 5).Build()));
  // Row 4 of the loaded table is (4, 8, 5, 7), taken from Rects.
  EXPECT_EQ(hmrace::HazardShapeRect(1, 4)[0], 4);
  EXPECT_EQ(hmrace::HazardShapeRect(1, 4)[1], 8);
  EXPECT_EQ(hmrace::HazardShapeRect(2, 10)[3], 1);
  // Loading leaves hazard 1's sprite id at 296, not the 297 in the record.
  EXPECT_EQ(hmrace::HazardShapeSpriteId(1), 296);

  // A refusal later keeps the loaded table.
  EXPECT_FALSE(hmrace::LoadHazardShapeTable({}));
  EXPECT_EQ(hmrace::HazardShapeRect(1, 4)[0], 4);
}

TEST_F(HazardShapes, RefusedRecordsKeepTheBuiltInCopy) {
  const std::vector<uint8_t> wrongId = HazardExe(298, 5).Build();
  const std::vector<uint8_t> emptyRect = HazardExe(297, 0).Build();
  std::vector<uint8_t> shortExe = HazardExe(297, 5).Build();
  // The image stops one byte short of the record end used below, so the record is incomplete.
  shortExe.resize(237244 + 22 * 54 + 53);  // record 22 lies furthest out
  for (const std::vector<uint8_t>* exe :
       std::initializer_list<const std::vector<uint8_t>*>{&wrongId, &emptyRect, &shortExe}) {
    EXPECT_FALSE(hmrace::LoadHazardShapeTable(*exe));
    // 25 is the built-in value, proving each refused load kept the earlier table.
    EXPECT_EQ(hmrace::HazardShapeRect(1, 3)[0], 25);
  }
  shortExe.resize(237244 + 22 * 54 + 54);
  EXPECT_FALSE(hmrace::LoadHazardShapeTable(shortExe));  // the byte put back is 0: row 10 has no height
  // A valid image still loads after the refusals.
  EXPECT_TRUE(hmrace::LoadHazardShapeTable(HazardExe(297, 5).Build()));
}

}  // namespace
