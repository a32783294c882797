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

}  // namespace
