#include "race/sim/roadside_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "race/sim/race_records.h"
#include "race/sim/track_planes.h"

namespace {

using namespace hmrace;
using B = ObjectBit;
using F = SegmentFlag;

// A row at 5 with edges 100 and 220, shoulders at 80 and 240.
RoadsideRow Row(uint16_t left, uint16_t right, uint16_t flags, int row = 5) {
  RoadsideRow r;
  r.row = row;
  r.y = 60;
  r.yTop = 30;
  r.depth = 40;
  r.leftEdge = 100;
  r.rightEdge = 220;
  r.leftOuter = 80;
  r.rightOuter = 240;
  r.left = left;
  r.right = right;
  r.flags = flags;
  return r;
}

struct Call {
  int op, kind, x, facing, size;
  bool operator==(const Call& o) const {
    return op == o.op && kind == o.kind && x == o.x && facing == o.facing && size == o.size;
  }
};

std::vector<Call> Record(int n, const RoadsideCall* calls) {
  std::vector<Call> out;
  for (int i = 0; i < n; ++i)
    out.push_back({calls[i].op, calls[i].kind, calls[i].x, calls[i].facing, calls[i].size});
  return out;
}

void PrintTo(const Call& c, std::ostream* os) {
  *os << "{op " << c.op << " kind " << c.kind << " x " << c.x << " facing " << c.facing << " size " << c.size
      << "}";
}

constexpr int S = RoadsideCall::Shape;
// Size of row 5 with at most 6 (and 7 for the town's kind 2).
constexpr int Z = 4;

struct BitCase {
  const char* name;
  uint16_t left, right, flags;
  std::vector<Call> first, second;  // the first game's rules; the second game's road race (mask 0x10)
};

TEST(RoadsidePlacement, EachPlaneBitPlacesItsKindAtItsColumnAndFacing) {
  const std::vector<BitCase> cases = {
      {"left 20", B::Object20, 0, 0, {{S, 0, 80, -1, Z}}, {}},
      {"left 100", B::Object100, 0, 0, {{S, 4, 80, -1, Z}}, {{S, 21, 80, -1, Z}}},
      {"left 100 alt", B::Object100 | B::Object100Alt, 0, 0, {{S, 4, 60, -1, Z}}, {{S, 21, 60, -1, 2}}},
      {"right 100 alt", 0, B::Object100 | B::Object100Alt, 0, {{S, 4, 260, 1, Z}}, {{S, 21, 260, 1, 1}}},
      {"left 800", B::Object800, 0, 0, {{S, 3, 100, 1, Z}}, {{S, 3, 100, 1, Z}}},
      {"left post", B::Post, 0, 0, {{S, 1, 100, 1, Z}}, {{S, 1, 100, 1, Z}}},
      {"right post", 0, B::Post, 0, {{S, 1, 220, 1, Z}}, {{S, 1, 220, -1, Z}}},
      {"left 40", B::Object40, 0, 0, {{S, 10, 70, -1, Z}}, {{S, 10, 80, -1, Z}}},
      {"right 80", 0, B::Object80, 0, {{S, 11, 250, 1, Z}}, {{S, 22, 250, 1, Z}}},
      {"left front", B::BuildingFront, 0, 0, {{S, 7, 100, -1, Z}}, {{S, 7, 98, -1, Z}}},
      {"right upper", 0, B::BuildingUpper, 0, {{S, 8, 220, 1, Z}}, {{S, 8, 222, 1, Z}}},
      {"right 1000", 0, B::Object1000, 0, {{S, 6, 220, -1, Z}}, {{S, 6, 220, -1, Z}}},
      {"right 2000", 0, B::Object2000, 0, {{S, 18, 220, 1, Z}}, {{S, 18, 220, 1, Z}}},
      {"sign", 0, 0, F::Sign, {{S, 9, 220, 1, Z}}, {{S, 9, 225, 1, Z}}},
      {"warnings",
       0,
       0,
       F::Spr5 | F::CurveL | F::CurveR | F::NarrowWarn,
       {{S, 5, 220, 1, Z}, {S, 15, 220, 1, Z}, {S, 16, 220, 1, Z}, {S, 17, 220, 1, Z}},
       {{S, 5, 220, 1, Z}, {S, 15, 220, 1, Z}, {S, 16, 220, 1, Z}, {S, 17, 220, 1, Z}}},
      {"town 40",
       B::Object40,
       B::Object40,
       F::City,
       {{S, 2, 100, 1, 4}, {S, 2, 220, -1, 4}},
       {{S, 2, 100, 1, 4}, {S, 2, 220, -1, 4}}},
      {"town 80 before town 40",
       B::Object40 | B::Object80,
       B::Object40 | B::Object80,
       F::City,
       {{S, 2, 100, 1, 4}, {S, 2, 220, -1, 4}},
       {{S, 22, 80, -1, Z}, {S, 22, 250, 1, Z}, {S, 2, 100, 1, 4}, {S, 2, 220, -1, 4}}},
      {"rocks",
       B::BuildingEnd,
       B::BuildingEnd,
       0,
       {},
       {{RoadsideCall::RockPile, 0, 100, 1, 5}, {RoadsideCall::RockPile, 0, 220, -1, 5}}},
  };
  RoadsideCall calls[kMaxRoadsideCalls];
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RoadsideRow row = Row(c.left, c.right, c.flags);
    EXPECT_EQ(Record(PlaceFirstGameDosRow(row, calls, kMaxRoadsideCalls), calls), c.first);
    EXPECT_EQ(Record(PlaceSecondGameDosRow(row, SceneryMask::Hm2Road, calls, kMaxRoadsideCalls), calls),
              c.second);
  }
}

TEST(RoadsidePlacement, RaceKindsTownAndRowsSwitchRulesOff) {
  RoadsideCall calls[kMaxRoadsideCalls];
  // Cross streets draw nothing in the first game, and in the second game only in the town.
  EXPECT_EQ(PlaceFirstGameDosRow(Row(B::Object800, 0, F::Side), calls, kMaxRoadsideCalls), 0);
  EXPECT_EQ(PlaceSecondGameDosRow(Row(B::Object800, 0, F::City | F::Side), 0, calls, kMaxRoadsideCalls), 0);
  // The second game's town Object80 off its road race is kind 11, capped like the others.
  RoadsideRow town80 = Row(B::Object80, 0, F::City);
  town80.y = 100;
  ASSERT_EQ(PlaceSecondGameDosRow(town80, 0, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].kind, 11);
  EXPECT_EQ(calls[0].y, 87);
  // Rows outside 1..10.
  EXPECT_EQ(PlaceFirstGameDosRow(Row(B::Object800, 0, 0, 11), calls, kMaxRoadsideCalls), 0);
  EXPECT_EQ(PlaceSecondGameDosRow(Row(B::Object800, 0, 0, 0), 0, calls, kMaxRoadsideCalls), 0);
  // A grudge run: no posts, sign or left narrowing objects; the right Object800 stays.
  const RoadsideRow grudge = Row(B::Post | B::Object800, B::Post | B::Object800, F::Sign);
  ASSERT_EQ(PlaceSecondGameDosRow(grudge, SceneryMask::Grudge, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].kind, 3);
  EXPECT_EQ(calls[0].x, 220);
  // Hazards face by their place across the road.
  RoadsideRow hazard = Row(0, 0, F::Side);
  hazard.hazardPos = 8;
  ASSERT_EQ(PlaceSecondGameDosRow(hazard, SceneryMask::Hm2Road, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].x, 160);
  EXPECT_EQ(calls[0].facing, -1);
  hazard.hazardPos = 9;
  PlaceSecondGameDosRow(hazard, SceneryMask::Hm2Road, calls, kMaxRoadsideCalls);
  EXPECT_EQ(calls[0].facing, 1);
  // The town's posts are the destination sign, half way up to an arch's top.
  ASSERT_EQ(PlaceFirstGameDosRow(Row(B::Post, B::Post, F::City), calls, kMaxRoadsideCalls), 2);
  EXPECT_EQ(calls[0].op, RoadsideCall::Sign);
  EXPECT_EQ(calls[0].anchor, 1);
  EXPECT_EQ(calls[0].y, (60 + (60 - 10)) >> 1);
  EXPECT_EQ(calls[1].anchor, -1);
  // Overheads: the first game always; the second game not in its road race or a grudge run.
  EXPECT_EQ(PlaceFirstGameDosRow(Row(0, 0, F::StartBanner), calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].op, RoadsideCall::Overhead);
  EXPECT_EQ(calls[0].size, DosOverheadThickness(5) + 1);
  EXPECT_EQ(PlaceSecondGameDosRow(Row(0, 0, F::FinishBanner), SceneryMask::Grudge, calls, kMaxRoadsideCalls),
            0);
  EXPECT_EQ(PlaceSecondGameDosRow(Row(0, 0, F::FinishBanner), SceneryMask::Drag, calls, kMaxRoadsideCalls),
            1);
  EXPECT_EQ(SceneryRaceMask(true, RaceKind::Grudge), 0u);
  EXPECT_EQ(SceneryRaceMask(false, RaceKind::Hm2Road), 0x10u);
}

TEST(RoadsidePlacement, AmigaKindsSidesAndTown) {
  RoadsideCall calls[kMaxRoadsideCalls];
  // Left 0x0080 on a town segment only in a grudge run.
  EXPECT_EQ(PlaceAmigaRow(Row(B::Object80, 0, F::City), false, false, false, calls, kMaxRoadsideCalls), 0);
  ASSERT_EQ(PlaceAmigaRow(Row(B::Object80, 0, F::City), false, true, false, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].kind, 11);
  // A town post is centred; with a destination picture while cruising it is the destination sign.
  PlaceAmigaRow(Row(B::Post, 0, F::City), false, false, false, calls, kMaxRoadsideCalls);
  EXPECT_EQ(calls[0].facing, 0);
  PlaceAmigaRow(Row(0, B::Post, 0), false, false, true, calls, kMaxRoadsideCalls);
  EXPECT_EQ(calls[0].op, RoadsideCall::Destination);
  // A cross street in town shows no objects; an arch stays.
  ASSERT_EQ(PlaceAmigaRow(Row(B::Object20, B::Object20, F::City | F::Side | F::FinishBanner), false, false,
                          false, calls, kMaxRoadsideCalls),
            2);
  EXPECT_EQ(calls[1].op, RoadsideCall::Arch);
  // Object 40: kind 2 in town, 10 outside; the arch is left out of the second game's road race.
  PlaceAmigaRow(Row(0, B::Object40, 0), false, false, false, calls, kMaxRoadsideCalls);
  EXPECT_EQ(calls[0].kind, 10);
  EXPECT_EQ(PlaceAmigaRow(Row(0, 0, F::Overhead8000), true, false, false, calls, kMaxRoadsideCalls), 0);
}

// A mirror band with edges 260 and 300, shoulders at 250 and 310, the far side at 316, standing on 20.
MirrorBand Band(uint16_t left, uint16_t right, uint16_t flags, int band = 1) {
  MirrorBand b;
  b.band = band;
  b.y = 20;
  b.archTop = 10;
  b.leftEdge = 260;
  b.rightEdge = 300;
  b.leftOuter = 250;
  b.rightOuter = 310;
  b.farSide = 316;
  b.left = left;
  b.right = right;
  b.flags = flags;
  return b;
}

constexpr int P = RoadsideCall::MirrorPicture;

struct MirrorCase {
  const char* name;
  uint16_t left, right, flags;
  // The first game's Amiga and DOS mirrors (band 1: distance 6, shape size 3); the second game's
  // Amiga mirror (road race, level ground: distance 6) and DOS mirror (road race: shape size 2).
  std::vector<Call> firstAmiga, firstDos, secondAmiga, secondDos;
};

TEST(RoadsidePlacement, MirrorBitsPlaceTheirKindAtTheMirrorColumn) {
  const std::vector<MirrorCase> cases = {
      {"left 100 alt",
       B::Object100 | B::Object100Alt,
       0,
       0,
       {{P, 4, 240, 0, 6}},
       {{S, 4, 240, -1, 3}},
       {{P, 20, 240, 0, 6}},
       {{S, 21, 240, -1, 2}}},
      {"left 800",
       B::Object800,
       0,
       0,
       {{P, 3, 260, 0, 6}},
       {{S, 3, 260, 1, 3}},
       {{P, 3, 260, 0, 6}},
       {{S, 3, 260, -1, 2}}},
      {"posts",
       B::Post,
       B::Post,
       0,
       {{P, 1, 260, 0, 6}, {P, 1, 300, 0, 6}},
       {{S, 1, 260, 1, 3}, {S, 1, 300, 1, 3}},
       {{P, 1, 260, 0, 6}, {P, 1, 300, 0, 6}},
       {{S, 1, 260, 1, 2}, {S, 1, 300, -1, 2}}},
      {"left 80 alt",
       B::Object80 | B::Object80Alt,
       0,
       0,
       {{P, 11, 250, 0, 6}},
       {{S, 11, 250, -1, 3}},
       {{P, 21, 246, 0, 6}},
       {{S, 22, 245, -1, 2}}},
      {"right 80 alt",
       0,
       B::Object80 | B::Object80Alt,
       0,
       {{P, 11, 315, 0, 6}},
       {{S, 11, 315, 1, 3}},
       {{P, 21, 316, 0, 6}},
       {{S, 22, 317, 1, 2}}},
      {"rocks after the 80s",
       B::BuildingEnd | B::Object40,
       B::BuildingEnd,
       0,
       {{P, 10, 245, 0, 6}},
       {{S, 10, 245, -1, 3}},
       {{P, 10, 250, 0, 6},
        {RoadsideCall::AmigaRocks, 0, 260, 1, 6},
        {RoadsideCall::AmigaRocks, 0, 300, -1, 6}},
       {{S, 10, 250, -1, 2},
        {RoadsideCall::RockPile, 0, 260, 1, 7},
        {RoadsideCall::RockPile, 0, 300, -1, 7}}},
      {"buildings",
       B::BuildingFront,
       B::BuildingUpper,
       0,
       {{P, 7, 260, 0, 6}, {P, 8, 300, 0, 6}},
       {{S, 7, 260, -1, 3}, {S, 8, 300, 1, 3}},
       {{P, 7, 250, 0, 6}, {P, 8, 310, 0, 6}},
       {{S, 7, 260, -1, 2}, {S, 8, 300, 1, 2}}},
      {"sign",
       0,
       0,
       F::Sign,
       {{P, 9, 300, 0, 6}},
       {{S, 9, 300, 1, 3}},
       {{P, 9, 308, 0, 6}},
       {{S, 9, 305, 1, 2}}},
      {"town 40",
       B::Object40,
       B::Object40,
       F::City,
       {{P, 2, 260, 0, 6}, {P, 2, 300, 0, 6}},
       {{S, 2, 260, 1, 3}, {S, 2, 300, -1, 3}},
       {{P, 2, 260, 0, 6}, {P, 2, 300, 0, 6}},
       {{S, 2, 260, -1, 2}, {S, 2, 300, 1, 2}}},
      {"warnings in the mirror's order",
       0,
       0,
       F::Spr5 | F::CurveL | F::CurveR | F::NarrowWarn,
       {{P, 5, 300, 0, 6}, {P, 16, 300, 0, 6}, {P, 17, 300, 0, 6}, {P, 15, 300, 0, 6}},
       {{S, 5, 300, 1, 3}, {S, 16, 300, 1, 3}, {S, 17, 300, 1, 3}, {S, 15, 300, 1, 3}},
       {{P, 5, 300, 0, 6}, {P, 16, 300, 0, 6}, {P, 17, 300, 0, 6}, {P, 15, 300, 0, 6}},
       {{S, 5, 300, 1, 2}, {S, 16, 300, 1, 2}, {S, 17, 300, 1, 2}, {S, 15, 300, 1, 2}}},
      {"second hazard",
       0,
       0,
       F::StartBanner,
       {},
       {{RoadsideCall::Overhead, F::StartBanner, 260, 1, 1}},
       {},
       {{S, 20, 280, 1, 2}}},
  };
  RoadsideCall calls[kMaxRoadsideCalls];
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    MirrorBand band = Band(c.left, c.right, c.flags);
    band.hazardPos = 8;
    EXPECT_EQ(Record(PlaceFirstGameMirrorRow(band, false, calls, kMaxRoadsideCalls), calls), c.firstAmiga);
    EXPECT_EQ(Record(PlaceFirstGameMirrorRow(band, true, calls, kMaxRoadsideCalls), calls), c.firstDos);
    const int second = PlaceSecondGameAmigaMirrorRow(band, true, false, false, calls, kMaxRoadsideCalls);
    if (c.flags & F::StartBanner) {
      ASSERT_EQ(second, 1);
      EXPECT_EQ(calls[0].kind, 22);
    } else {
      EXPECT_EQ(Record(second, calls), c.secondAmiga);
    }
    EXPECT_EQ(
        Record(PlaceSecondGameDosMirrorRow(band, SceneryMask::Hm2Road, calls, kMaxRoadsideCalls), calls),
        c.secondDos);
  }
}

TEST(RoadsidePlacement, MirrorBandsRaceKindsAndGroundSwitchRulesOff) {
  RoadsideCall calls[kMaxRoadsideCalls];
  // Cross streets: nothing in the first game's mirrors, in the second game's only in the town.
  EXPECT_EQ(PlaceFirstGameMirrorRow(Band(B::Object800, 0, F::Side), true, calls, kMaxRoadsideCalls), 0);
  EXPECT_EQ(PlaceFirstGameMirrorRow(Band(B::Object800, 0, F::Side), false, calls, kMaxRoadsideCalls), 0);
  EXPECT_EQ(
      PlaceSecondGameDosMirrorRow(Band(0, B::Object800, F::City | F::Side), 0, calls, kMaxRoadsideCalls), 0);
  EXPECT_EQ(PlaceSecondGameDosMirrorRow(Band(0, B::Object800, F::Side), 0, calls, kMaxRoadsideCalls), 2);
  // The first game's DOS mirror: the overhead frame first, one pixel thick at distance band + 5 on every
  // band, objects only on bands below 6; the Amiga pictures go to band 6.
  ASSERT_EQ(
      PlaceFirstGameMirrorRow(Band(0, B::Object800, F::FinishBanner, 6), true, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].op, RoadsideCall::Overhead);
  EXPECT_EQ(calls[0].size, 1);
  EXPECT_EQ(calls[0].anchor, 11);
  EXPECT_EQ(calls[0].y2, 10);
  EXPECT_EQ(PlaceFirstGameMirrorRow(Band(0, B::Object800, 0, 6), false, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(PlaceFirstGameMirrorRow(Band(0, B::Object800, 0, 7), false, calls, kMaxRoadsideCalls), 0);
  // The second game's DOS mirror: no frame in a grudge run or its road race; band 7 has only the frame.
  EXPECT_EQ(
      PlaceSecondGameDosMirrorRow(Band(0, 0, F::FinishBanner), SceneryMask::Grudge, calls, kMaxRoadsideCalls),
      0);
  EXPECT_EQ(
      PlaceSecondGameDosMirrorRow(Band(0, B::Object800, F::FinishBanner, 7), 0, calls, kMaxRoadsideCalls), 1);
  // Bands 4 and 5 share distance 9 and so the smallest shape.
  PlaceSecondGameDosMirrorRow(Band(0, B::Object800, 0, 5), 0, calls, kMaxRoadsideCalls);
  EXPECT_EQ(calls[0].size, 0);
  // A grudge run: no posts, sign or left narrowing objects; the right Object800 stays.
  const MirrorBand grudge = Band(B::Post | B::Object800, B::Post | B::Object800, F::Sign);
  ASSERT_EQ(PlaceSecondGameDosMirrorRow(grudge, SceneryMask::Grudge, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].x, 300);
  ASSERT_EQ(PlaceSecondGameAmigaMirrorRow(grudge, false, false, true, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].x, 300);
  // The hazard faces by its place across the road; cruising (drag) hides it in the Amiga mirror.
  MirrorBand hazard = Band(0, 0, F::Side);
  hazard.hazardPos = 9;
  ASSERT_EQ(PlaceSecondGameDosMirrorRow(hazard, 0, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].x, 282);
  EXPECT_EQ(calls[0].facing, 1);
  EXPECT_EQ(PlaceSecondGameAmigaMirrorRow(hazard, false, true, false, calls, kMaxRoadsideCalls), 0);
  ASSERT_EQ(PlaceSecondGameAmigaMirrorRow(hazard, false, false, false, calls, kMaxRoadsideCalls), 1);
  EXPECT_EQ(calls[0].x, 282);
  // In the road race a side whose ground is not level with the road hides its posts, narrowing
  // objects and buildings; in a drag race the buildings still show.
  MirrorBand slope = Band(B::Post | B::Object40 | B::BuildingFront, B::Post | B::Object100, 0);
  slope.levelLeft = false;
  ASSERT_EQ(PlaceSecondGameAmigaMirrorRow(slope, true, false, false, calls, kMaxRoadsideCalls), 2);
  EXPECT_EQ(calls[0].kind, 1);
  EXPECT_EQ(calls[0].x, 300);
  EXPECT_EQ(calls[1].kind, 20);
  EXPECT_EQ(PlaceSecondGameAmigaMirrorRow(slope, false, true, false, calls, kMaxRoadsideCalls), 4);
}

}  // namespace
