#include "race/sim/roadside_placement.h"

#include <algorithm>

#include "race/sim/opponent_pictures.h"
#include "race/sim/race_records.h"
#include "race/sim/track_planes.h"

namespace hmrace {
namespace {

using B = ObjectBit;
using F = SegmentFlag;

constexpr int kCapRow = 87;
constexpr int kOverheadThickness[11] = {8, 6, 5, 4, 3, 2, 2, 2, 1, 1, 1};

class Calls {
 public:
  Calls(RoadsideCall* calls, int max) : calls_(calls), max_(calls ? max : 0) {}
  int Count() const { return n_; }
  void Add(const RoadsideCall& c) {
    if (n_ < max_) calls_[n_++] = c;
  }
  void Shape(int kind, int x, int y, int size, int facing) {
    RoadsideCall c;
    c.op = RoadsideCall::Shape;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.size = size;
    c.facing = facing;
    Add(c);
  }
  void Op(RoadsideCall::Op op, int kind, int x, int y, int facing) {
    RoadsideCall c;
    c.op = op;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.facing = facing;
    Add(c);
  }

 private:
  RoadsideCall* calls_;
  int max_;
  int n_ = 0;
};

// The town's post signs: the scaled sign picture, half way up towards an overhead's top.
void Sign(Calls& out, const RoadsideRow& r, int x, int anchor) {
  RoadsideCall c;
  c.op = RoadsideCall::Sign;
  c.x = x;
  c.y = (r.y + (r.y - 400 / std::max(1, r.depth))) >> 1;
  c.size = r.row;
  c.anchor = anchor;
  out.Add(c);
}

void Overhead(Calls& out, const RoadsideRow& r, int thickness) {
  RoadsideCall c;
  c.op = RoadsideCall::Overhead;
  c.kind = r.flags;
  c.x = r.leftEdge;
  c.x2 = r.rightEdge;
  c.y = r.y;
  c.y2 = r.yTop;
  c.size = thickness;
  c.anchor = r.row;
  out.Add(c);
}

int HazardX(const RoadsideRow& r) {
  return r.leftEdge + (((r.rightEdge - r.leftEdge) * r.hazardPos) >> 4);
}
int HazardFacing(const RoadsideRow& r) {
  return r.hazardPos < 9 ? -1 : 1;
}

}  // namespace

uint32_t SceneryRaceMask(bool cruising, int raceKind) {
  if (cruising) return 0;
  switch (raceKind) {
    case RaceKind::Drag:
      return SceneryMask::Drag;
    case RaceKind::Grudge:
      return SceneryMask::Grudge;
    case RaceKind::Aqueduct:
      return SceneryMask::Aqueduct;
    case RaceKind::Hm2Road:
      return SceneryMask::Hm2Road;
    default:
      return 0;
  }
}

int DosOverheadThickness(int row) {
  return kOverheadThickness[std::max(0, std::min(row, 10))];
}

int PlaceFirstGameDosRow(const RoadsideRow& r, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  if (r.row < 1 || r.row > 10 || (r.flags & F::Side)) return 0;
  const bool town = (r.flags & F::City) != 0;
  const uint16_t L = r.left, R = r.right, f = r.flags;
  const int size = ShapeSize(r.row, 6);
  const int y = std::min(r.y, kCapRow);
  const int altL = 2 * r.leftOuter - r.leftEdge;
  const int altR = 2 * r.rightOuter - r.rightEdge;
  const auto shape = [&](int kind, int x, int facing) { out.Shape(kind, x, y, size, facing); };
  const auto townShape = [&](int kind, int x, int facing) {
    out.Shape(kind, x, r.y, ShapeSize(r.row, 7), facing);
  };

  if (L & B::Object20) shape(0, town ? r.leftEdge : r.leftOuter, -1);
  if (L & B::Object100) shape(4, town ? r.leftEdge : (L & B::Object100Alt) ? altL : r.leftOuter, -1);
  if (L & B::Object800) shape(3, r.leftEdge, 1);
  if (L & B::Object1000) shape(6, r.leftEdge, 1);
  if (L & B::Post) {
    if (town)
      Sign(out, r, r.leftEdge, 1);
    else
      shape(1, r.leftEdge, 1);
  }
  if (!town) {
    if (L & B::BuildingFront) shape(7, r.leftEdge, -1);
    if (L & B::BuildingUpper) shape(8, r.leftEdge, -1);
    if (L & B::Object40) shape(10, r.leftOuter - ((r.leftEdge - r.leftOuter) >> 1), -1);
    if (L & B::Object80) shape(11, r.leftOuter, -1);
    if (R & B::BuildingFront) shape(7, r.rightEdge, 1);
    if (R & B::BuildingUpper) shape(8, r.rightEdge, 1);
    if (R & B::Object40) shape(10, r.rightOuter, 1);
    if (R & B::Object80) shape(11, r.rightOuter + ((r.rightOuter - r.rightEdge) >> 1), 1);
    if (f & F::Sign) shape(9, r.rightEdge, 1);
  } else {
    if (L & B::Object40) townShape(2, r.leftEdge, 1);
    if (R & B::Object40) townShape(2, r.rightEdge, -1);
  }
  if (R & B::Object20) shape(0, town ? r.rightEdge : r.rightOuter, 1);
  if (R & B::Object100) shape(4, town ? r.rightEdge : (R & B::Object100Alt) ? altR : r.rightOuter, 1);
  if (R & B::Object2000) shape(18, r.rightEdge, 1);
  if (R & B::Object4000) shape(19, r.rightEdge, 1);
  if (R & B::Object800) shape(3, r.rightEdge, 1);
  if (R & B::Object1000) shape(6, r.rightEdge, -1);
  if (R & B::Post) {
    if (town)
      Sign(out, r, r.rightEdge, -1);
    else
      shape(1, r.rightEdge, 1);
  }
  if (f & 0xF000) Overhead(out, r, DosOverheadThickness(r.row) + 1);
  if (f & F::Spr5) shape(5, r.rightEdge, 1);
  if (f & F::NarrowWarn) shape(15, r.rightEdge, 1);
  if (f & F::CurveL) shape(16, r.rightEdge, 1);
  if (f & F::CurveR) shape(17, r.rightEdge, 1);
  return out.Count();
}

int PlaceSecondGameDosRow(const RoadsideRow& r, uint32_t mask, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  const bool road2 = (mask & SceneryMask::Hm2Road) != 0;
  const bool town = (r.flags & F::City) != 0;
  if (r.row < 1 || r.row > 10 || (town && (r.flags & F::Side) && !road2)) return 0;
  const uint16_t L = r.left, R = r.right, f = r.flags;
  const int size = ShapeSize(r.row, 6);
  const int capped = std::min(r.y, kCapRow);
  const bool noDragGrudge = (mask & 0x7) == 0;
  const bool noGrudge = (mask & 0x6) == 0;
  const auto cap = [&](int kind, int x, int facing) { out.Shape(kind, x, capped, size, facing); };
  const auto plain = [&](int kind, int x, int facing, int sizeRow = -1) {
    out.Shape(kind, x, r.y, sizeRow < 0 ? size : ShapeSize(sizeRow, 6), facing);
  };
  const auto object100 = [&](uint16_t bits, int edge, int outer, int facing, int altRows) {
    if (!(bits & B::Object100)) return;
    if (town) {
      plain(4, edge, facing);
    } else if (bits & B::Object100Alt) {
      plain(road2 ? 21 : 4, 2 * outer - edge, facing, r.row + altRows);
    } else {
      plain(road2 ? 21 : 4, outer, facing);
    }
  };
  const auto rocks = [&](int x, int direction) {
    RoadsideCall c;
    c.op = RoadsideCall::RockPile;
    c.x = x;
    c.y = r.y;
    c.size = r.row;
    c.facing = direction;
    out.Add(c);
  };

  if ((L & B::Object20) && !road2) cap(0, r.leftEdge, -1);
  object100(L, r.leftEdge, r.leftOuter, -1, 2);
  if ((L & B::Object800) && noDragGrudge) cap(3, r.leftEdge, 1);
  if ((L & B::Object1000) && noDragGrudge) cap(6, r.leftEdge, 1);
  if ((L & B::Post) && noGrudge) {
    if (town)
      Sign(out, r, r.leftEdge, 1);
    else
      plain(1, r.leftEdge, 1);
  }
  if ((L & B::BuildingEnd) && road2) rocks(r.leftEdge, 1);
  if (!town) {
    if (L & B::Object40) cap(10, r.leftOuter, -1);
    if (L & B::Object80) cap(road2 ? 22 : 11, r.leftOuter, -1);
    if (R & B::Object40) cap(10, r.rightOuter, 1);
    if (R & B::Object80) cap(road2 ? 22 : 11, r.rightOuter + ((r.rightOuter - r.rightEdge) >> 1), 1);
  } else {
    if (L & B::Object40) out.Shape(2, r.leftEdge, r.y, ShapeSize(r.row, 7), 1);
    if (R & B::Object40) out.Shape(2, r.rightEdge, r.y, ShapeSize(r.row, 7), -1);
  }
  if (!town) {
    if (L & B::BuildingFront) plain(7, r.leftEdge - 2, -1);
    if (L & B::BuildingUpper) plain(8, r.leftEdge - 2, -1);
    if (R & B::BuildingFront) plain(7, r.rightEdge + 2, 1);
    if (R & B::BuildingUpper) plain(8, r.rightEdge + 2, 1);
    if ((f & F::Sign) && noGrudge) cap(9, r.rightOuter - ((r.rightEdge - r.leftEdge) >> 3), 1);
  }
  if ((R & B::Object20) && !road2) cap(0, r.rightEdge, 1);
  object100(R, r.rightEdge, r.rightOuter, 1, 3);
  if (R & B::Object2000) cap(18, r.rightEdge, 1);
  if (R & B::Object4000) cap(19, r.rightEdge, 1);
  if (R & B::Object800) cap(3, r.rightEdge, 1);
  if (R & B::Object1000) cap(6, r.rightEdge, -1);
  if ((R & B::Post) && noGrudge) {
    if (town)
      Sign(out, r, r.rightEdge, -1);
    else
      plain(1, r.rightEdge, -1);
  }
  if ((R & B::BuildingEnd) && road2) rocks(r.rightEdge, -1);
  if ((f & F::Side) && road2) plain(7, HazardX(r), HazardFacing(r));
  if ((f & F::StartBanner) && road2) plain(20, HazardX(r), 1);
  if ((f & 0xF000) && (mask & 0x16) == 0) Overhead(out, r, DosOverheadThickness(r.row) + 1);
  if (f & F::Spr5) cap(5, r.rightEdge, 1);
  if (f & F::NarrowWarn) cap(15, r.rightEdge, 1);
  if (f & F::CurveL) cap(16, r.rightEdge, 1);
  if (f & F::CurveR) cap(17, r.rightEdge, 1);
  return out.Count();
}

int PlaceAmigaRow(const RoadsideRow& r, bool hm2, bool grudge, bool destinationSign, RoadsideCall* calls,
                  int max) {
  Calls out(calls, max);
  const uint16_t L = r.left, R = r.right, f = r.flags;
  const bool city = (f & F::City) != 0;
  if (f & F::StartBanner) out.Op(RoadsideCall::Hazard, 1, 0, r.y, 0);
  if (f & F::Side) out.Op(RoadsideCall::Hazard, 0, 0, r.y, 0);
  if (!(city && (f & F::Side))) {
    if (hm2 && r.row < 12) {
      if (L & B::BuildingEnd) out.Op(RoadsideCall::AmigaRocks, 0, r.leftEdge, r.y, 1);
      if (R & B::BuildingEnd) out.Op(RoadsideCall::AmigaRocks, 0, r.rightEdge, r.y, -1);
    }
    const auto pic = [&](int kind, int side) { out.Op(RoadsideCall::Picture, kind, 0, r.y, side); };
    const auto post = [&](int side) {
      if (destinationSign)
        out.Op(RoadsideCall::Destination, 0, 0, r.y, side);
      else
        pic(1, city ? 0 : side);
    };
    if (L & B::Object20) pic(0, -1);
    if (L & B::Object100) pic(4, -1);
    if (L & B::Object800) pic(3, -1);
    if (L & B::Object1000) pic(6, -1);
    if (L & B::Post) post(-1);
    if ((L & B::BuildingFront) && !city) pic(7, -1);
    if ((L & B::BuildingUpper) && !city) pic(8, -1);
    if (L & B::Object40) pic(city ? 2 : 10, -1);
    if ((L & B::Object80) && (!city || grudge)) pic(11, -1);
    if ((R & B::BuildingFront) && !city) pic(7, 1);
    if ((R & B::BuildingUpper) && !city) pic(8, 1);
    if (R & B::Object40) pic(city ? 2 : 10, 1);
    if ((R & B::Object80) && (!city || grudge)) pic(11, 1);
    if (R & B::Object20) pic(0, 1);
    if (R & B::Object100) pic(4, 1);
    if (R & B::Object800) pic(3, 1);
    if (R & B::Object1000) pic(6, 1);
    if (R & B::Object2000) pic(18, 1);
    if (R & B::Object4000) pic(19, 1);
    if (R & B::Post) post(1);
    if ((f & F::Sign) && !city) pic(9, 1);
    if (f & F::Spr5) pic(5, 1);
    if (f & F::NarrowWarn) pic(15, 1);
    if (f & F::CurveL) pic(16, 1);
    if (f & F::CurveR) pic(17, 1);
  }
  if ((f & 0xF000) && !hm2 && !grudge) out.Op(RoadsideCall::Arch, f, 0, r.y, 0);
  return out.Count();
}

}  // namespace hmrace
