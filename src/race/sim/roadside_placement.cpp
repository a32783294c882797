/*
 * Turns one visible road row (RoadsideRow) or one rear-view mirror band (MirrorBand) into a list
 * of RoadsideCall drawing commands, with separate rules for each game and art platform. Each Place
 * function wraps the caller's array in Calls, which stores entries up to max and returns how many
 * it kept. The function then tests the row's left and right object bits and its segment flags in a
 * fixed sequence, and that sequence is the draw order. The first game's DOS main view and its
 * mirrors share FirstGameRules through lambdas, while the second game's and the Amiga paths spell
 * out their own rules. SceneryRaceMask yields the mask whose bits the second game's DOS functions
 * test.
 */
#include "race/sim/roadside_placement.h"

#include <algorithm>

#include "race/sim/opponent_pictures.h"
#include "race/sim/race_records.h"
#include "race/sim/track_planes.h"

namespace hmrace {
namespace {

using B = ObjectBit;
using F = SegmentFlag;

// Most DOS shapes are drawn at min(y, 87), so a row at y 120 puts its shape at 87; only shapes
// whose largest size is 7 keep the row's own y.
constexpr int kCapRow = 87;
// Indexed by distance row 0..10, with the nearest row thickest. Read it only through
// DosOverheadThickness, which clamps the row, and callers add 1 to the result.
constexpr int kOverheadThickness[11] = {8, 6, 5, 4, 3, 2, 2, 2, 1, 1, 1};

// A bounded appender over the caller's array. With a null array max_ becomes 0, so every Add is
// dropped and Count stays 0.
class Calls {
 public:
  Calls(RoadsideCall* calls, int max) : calls_(calls), max_(calls ? max : 0) {}
  int Count() const { return n_; }
  void Add(const RoadsideCall& c) {
    // Entries past max_ are dropped without notice, and Count reports only the entries that were
    // stored.
    if (n_ < max_) calls_[n_++] = c;
  }
  // The argument order differs from Op's (size comes before facing), so this reorders them when it
  // forwards.
  void Shape(int kind, int x, int y, int size, int facing) {
    Op(RoadsideCall::Shape, kind, x, y, facing, size);
  }
  void Op(RoadsideCall::Op op, int kind, int x, int y, int facing, int size = 0) {
    RoadsideCall c;
    c.op = op;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.facing = facing;
    c.size = size;
    Add(c);
  }
  // Fields are reused here: kind holds the flags, x2 the right edge, y the bottom, y2 the top,
  // size the thickness and anchor the row.
  void Overhead(uint16_t flags, int left, int right, int top, int bottom, int thickness, int row) {
    RoadsideCall c;
    c.op = RoadsideCall::Overhead;
    c.kind = flags;
    c.x = left;
    c.x2 = right;
    c.y = bottom;
    c.y2 = top;
    c.size = thickness;
    c.anchor = row;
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
  // Midway between r.y and r.y - 400/depth, with depth clamped to at least 1 so it never divides
  // by zero. For example, y 100 and depth 8 give (100 + 50) >> 1 = 75.
  c.y = (r.y + (r.y - 400 / std::max(1, r.depth))) >> 1;
  // The sign gets the raw row number as its size, not a ShapeSize value.
  c.size = r.row;
  c.anchor = anchor;
  out.Add(c);
}

void Overhead(Calls& out, const RoadsideRow& r, int thickness) {
  out.Overhead(r.flags, r.leftEdge, r.rightEdge, r.yTop, r.y, thickness, r.row);
}

// The mirror's frame over the road: one pixel thick, sized by the band's distance.
void MirrorOverhead(Calls& out, const MirrorBand& b) {
  // The overhead is passed band + 5 as its row.
  out.Overhead(b.flags, b.leftEdge, b.rightEdge, b.archTop, b.y, 1, b.band + 5);
}

// hazardPos is in sixteenths of the road width. For example, edges 100 and 260 with position 8
// give 100 + (160*8 >> 4) = 180.
int MirrorHazardX(const MirrorBand& b) {
  return b.leftEdge + (((b.rightEdge - b.leftEdge) * b.hazardPos) >> 4);
}
int MirrorHazardFacing(const MirrorBand& b) {
  // Positions 0..8 face -1 and 9 upward face 1.
  return b.hazardPos < 9 ? -1 : 1;
}

int HazardX(const RoadsideRow& r) {
  return r.leftEdge + (((r.rightEdge - r.leftEdge) * r.hazardPos) >> 4);
}
int HazardFacing(const RoadsideRow& r) {
  return r.hazardPos < 9 ? -1 : 1;
}

// Bundles the edges and bits so that FirstGameRules can serve both a RoadsideRow and a MirrorBand.
// L and R are the side object bits, and f holds the segment flags.
struct Sides {
  int leftEdge, rightEdge, leftOuter, rightOuter;
  uint16_t L, R, f;
};

// The first game's rules, the same in its main view and its mirrors. put(kind, x, facing, largest
// size); post(x, side) for the posts. The main view draws the right post and then overhead() after
// the right side's objects, and the narrowing warning before the curve signs.
template <class Put, class Post, class AfterRight>
void FirstGameRules(const Sides& s, bool mainView, Put put, Post post, AfterRight overhead) {
  const uint16_t L = s.L, R = s.R, f = s.f;
  const bool town = (f & F::City) != 0;
  // In the town the object stands at the edge. Elsewhere it stands at the outer column, or with
  // Object100Alt it is mirrored beyond it to 2*outer - edge; for example, outer 60 and edge 100
  // give 20.
  const auto object100 = [&](uint16_t bits, int edge, int outer, int facing) {
    if (bits & B::Object100)
      put(4, town ? edge : (bits & B::Object100Alt) ? 2 * outer - edge : outer, facing, 6);
  };
  if (L & B::Object20) put(0, town ? s.leftEdge : s.leftOuter, -1, 6);
  object100(L, s.leftEdge, s.leftOuter, -1);
  if (L & B::Object800) put(3, s.leftEdge, 1, 6);
  if (L & B::Object1000) put(6, s.leftEdge, 1, 6);
  if (L & B::Post) post(s.leftEdge, -1);
  // Outside the town come buildings and outer objects. In the town Object40 becomes kind 2 with
  // largest size 7, facing the road.
  if (!town) {
    if (L & B::BuildingFront) put(7, s.leftEdge, -1, 6);
    if (L & B::BuildingUpper) put(8, s.leftEdge, -1, 6);
    // Placed half the edge-to-outer gap further out. For example, edge 100 and outer 60 give 60 -
    // 20 = 40.
    if (L & B::Object40) put(10, s.leftOuter - ((s.leftEdge - s.leftOuter) >> 1), -1, 6);
    if (L & B::Object80) put(11, s.leftOuter, -1, 6);
    // The mirrors draw the right post here, while the main view draws it later, after the right
    // side's objects.
    if ((R & B::Post) && !mainView) post(s.rightEdge, 1);
    if (R & B::BuildingFront) put(7, s.rightEdge, 1, 6);
    if (R & B::BuildingUpper) put(8, s.rightEdge, 1, 6);
    if (R & B::Object40) put(10, s.rightOuter, 1, 6);
    if (R & B::Object80) put(11, s.rightOuter + ((s.rightOuter - s.rightEdge) >> 1), 1, 6);
    if (f & F::Sign) put(9, s.rightEdge, 1, 6);
  } else {
    if (L & B::Object40) put(2, s.leftEdge, 1, 7);
    if (R & B::Object40) put(2, s.rightEdge, -1, 7);
  }
  if (R & B::Object20) put(0, town ? s.rightEdge : s.rightOuter, 1, 6);
  object100(R, s.rightEdge, s.rightOuter, 1);
  if (R & B::Object2000) put(18, s.rightEdge, 1, 6);
  if (R & B::Object4000) put(19, s.rightEdge, 1, 6);
  if (R & B::Object800) put(3, s.rightEdge, 1, 6);
  if (R & B::Object1000) put(6, s.rightEdge, -1, 6);
  if (mainView) {
    if (R & B::Post) post(s.rightEdge, 1);
    overhead();
  }
  if (f & F::Spr5) put(5, s.rightEdge, 1, 6);
  // In the main view the narrowing warning comes before the curve signs; the mirrors draw it after
  // them.
  if ((f & F::NarrowWarn) && mainView) put(15, s.rightEdge, 1, 6);
  if (f & F::CurveL) put(16, s.rightEdge, 1, 6);
  if (f & F::CurveR) put(17, s.rightEdge, 1, 6);
  if ((f & F::NarrowWarn) && !mainView) put(15, s.rightEdge, 1, 6);
}

}  // namespace

// Cruising always gives 0, as does any race kind not listed.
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

// Rows are clamped to 0..10: row 12 reads entry 10 (thickness 1) and row -3 reads entry 0
// (thickness 8).
int DosOverheadThickness(int row) {
  return kOverheadThickness[std::max(0, std::min(row, 10))];
}

// Rows outside 1..10 and rows with the Side flag produce no calls.
int PlaceFirstGameDosRow(const RoadsideRow& r, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  if (r.row < 1 || r.row > 10 || (r.flags & F::Side)) return 0;
  const bool town = (r.flags & F::City) != 0;
  const auto put = [&](int kind, int x, int facing, int largest) {
    // Largest size 7 keeps r.y, and every other size is capped at kCapRow. The size comes from
    // ShapeSize(row, largest).
    out.Shape(kind, x, largest == 7 ? r.y : std::min(r.y, kCapRow), ShapeSize(r.row, largest), facing);
  };
  // In the town the posts carry the race's sign.
  const auto post = [&](int x, int side) {
    // The sign's anchor is the opposite of the side, so the left post anchors 1 and the right post
    // anchors -1.
    if (town)
      Sign(out, r, x, -side);
    else
      put(1, x, 1, 6);
  };
  const auto overhead = [&] {
    // Any of the top four flag bits adds an overhead one pixel thicker than the table. For
    // example, row 1 gives 6 + 1 = 7.
    if (r.flags & 0xF000) Overhead(out, r, DosOverheadThickness(r.row) + 1);
  };
  FirstGameRules(Sides{r.leftEdge, r.rightEdge, r.leftOuter, r.rightOuter, r.left, r.right, r.flags}, true,
                 put, post, overhead);
  return out.Count();
}

int PlaceSecondGameDosRow(const RoadsideRow& r, uint32_t mask, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  const bool road2 = (mask & SceneryMask::Hm2Road) != 0;
  const bool town = (r.flags & F::City) != 0;
  // Town rows with the Side flag are skipped unless the mask has Hm2Road.
  if (r.row < 1 || r.row > 10 || (town && (r.flags & F::Side) && !road2)) return 0;
  const uint16_t L = r.left, R = r.right, f = r.flags;
  const int size = ShapeSize(r.row, 6);
  const int capped = std::min(r.y, kCapRow);
  // These two test raw mask bits: noDragGrudge needs bits 0..2 clear, and noGrudge needs bits 1..2
  // clear.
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
      // The mirrored alternative is sized as if its row were r.row + altRows, where the left side
      // passes 2 and the right side passes 3.
      plain(road2 ? 21 : 4, 2 * outer - edge, facing, r.row + altRows);
    } else {
      plain(road2 ? 21 : 4, outer, facing);
    }
  };
  // A rock pile carries the row as its size and the direction as its facing.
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
  // Unlike the first game's, the second game's Object80 shapes stand in the town too, as in its mirror.
  if ((L & B::Object40) && !town) cap(10, r.leftOuter, -1);
  if (L & B::Object80) cap(road2 ? 22 : 11, r.leftOuter, -1);
  if ((R & B::Object40) && !town) cap(10, r.rightOuter, 1);
  if (R & B::Object80) cap(road2 ? 22 : 11, r.rightOuter + ((r.rightOuter - r.rightEdge) >> 1), 1);
  if (town) {
    if (L & B::Object40) out.Shape(2, r.leftEdge, r.y, ShapeSize(r.row, 7), 1);
    if (R & B::Object40) out.Shape(2, r.rightEdge, r.y, ShapeSize(r.row, 7), -1);
  } else {
    // Buildings sit two pixels outside the road edge on their side.
    if (L & B::BuildingFront) plain(7, r.leftEdge - 2, -1);
    if (L & B::BuildingUpper) plain(8, r.leftEdge - 2, -1);
    if (R & B::BuildingFront) plain(7, r.rightEdge + 2, 1);
    if (R & B::BuildingUpper) plain(8, r.rightEdge + 2, 1);
    // The sign stands one eighth of the road width inside the right outer column.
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
  // On the second game's road, the Side flag puts kind 7 at the hazard position and facing.
  if ((f & F::Side) && road2) plain(7, HazardX(r), HazardFacing(r));
  if ((f & F::StartBanner) && road2) plain(20, HazardX(r), 1);
  // The overhead is drawn only when mask bits 1, 2 and 4 (0x16) are all clear.
  if ((f & 0xF000) && (mask & 0x16) == 0) Overhead(out, r, DosOverheadThickness(r.row) + 1);
  if (f & F::Spr5) cap(5, r.rightEdge, 1);
  if (f & F::NarrowWarn) cap(15, r.rightEdge, 1);
  if (f & F::CurveL) cap(16, r.rightEdge, 1);
  if (f & F::CurveR) cap(17, r.rightEdge, 1);
  return out.Count();
}

// Amiga pictures carry only a kind, the row's y and a side, with x left at 0. Besides the row < 12
// limit on rocks, the row number filters nothing here.
int PlaceAmigaRow(const RoadsideRow& r, bool hm2, bool grudge, bool destinationSign, RoadsideCall* calls,
                  int max) {
  Calls out(calls, max);
  const uint16_t L = r.left, R = r.right, f = r.flags;
  const bool city = (f & F::City) != 0;
  // The hazard calls (kind 1 for the start banner, kind 0 for Side) are emitted even on town Side
  // rows that get no roadside pictures.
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
    // In the town, Object80 appears only in a grudge race.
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
  // The arch carries the flags in its kind, and is drawn for neither the second game nor a grudge
  // race.
  if ((f & 0xF000) && !hm2 && !grudge) out.Op(RoadsideCall::Arch, f, 0, r.y, 0);
  return out.Count();
}

// The overhead is emitted before the band cut-off. Past that cut-off (band 6 on DOS, band 7 on
// Amiga) only the overhead remains.
int PlaceFirstGameMirrorRow(const MirrorBand& b, bool dos, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  const uint16_t f = b.flags;
  if (f & F::Side) return 0;
  if (dos && (f & 0xF000)) MirrorOverhead(out, b);
  if (b.band >= (dos ? 6 : 7)) return out.Count();
  const bool town = (f & F::City) != 0;
  // Bands 0..5 map to sizing rows 5..10.
  const int distance = b.band + 5;
  // The Amiga pictures stand centred on their column; the DOS shapes face away from it.
  const auto put = [&](int kind, int x, int facing, int largest) {
    if (!dos)
      out.Op(RoadsideCall::MirrorPicture, kind, x, b.y, 0, distance);
    else
      out.Shape(kind, x, largest == 7 ? b.y : std::min(b.y, kCapRow), ShapeSize(distance, largest), facing);
  };
  // Mirrors show no town signs, so a town post draws nothing.
  const auto post = [&](int x, int) {
    if (!town) put(1, x, 1, 6);
  };
  FirstGameRules(Sides{b.leftEdge, b.rightEdge, b.leftOuter, b.rightOuter, b.left, b.right, f}, false, put,
                 post, [] {});
  return out.Count();
}

int PlaceSecondGameDosMirrorRow(const MirrorBand& b, uint32_t mask, RoadsideCall* calls, int max) {
  Calls out(calls, max);
  const uint16_t L = b.left, R = b.right, f = b.flags;
  const bool town = (f & F::City) != 0;
  if (town && (f & F::Side)) return 0;
  // As in the main row, the overhead needs mask bits 1, 2 and 4 clear, and it comes before the
  // band cut-off.
  if ((f & 0xF000) && (mask & 0x16) == 0) MirrorOverhead(out, b);
  if (b.band >= 7) return out.Count();
  const bool road2 = (mask & SceneryMask::Hm2Road) != 0;
  const bool noDragGrudge = (mask & 0x7) == 0;
  const bool noGrudge = (mask & 0x6) == 0;
  // Two bands share each sizing row, so bands 0..6 map to rows 7..10.
  const int distance = (b.band >> 1) + 7;
  const auto shape = [&](int kind, int x, int facing) {
    out.Shape(kind, x, b.y, ShapeSize(distance, 6), facing);
  };
  const auto object100 = [&](uint16_t bits, int edge, int outer, int facing) {
    if (!(bits & B::Object100)) return;
    if (town)
      shape(4, edge, facing);
    else
      shape(road2 ? 21 : 4, (bits & B::Object100Alt) ? 2 * outer - edge : outer, facing);
  };

  if ((L & B::Object20) && !road2) shape(0, b.leftEdge, -1);
  object100(L, b.leftEdge, b.leftOuter, -1);
  if ((L & B::Object800) && noDragGrudge) shape(3, b.leftEdge, -1);
  if ((L & B::Object1000) && noDragGrudge) shape(6, b.leftEdge, 1);
  if ((L & B::Post) && noGrudge) shape(1, b.leftEdge, 1);
  if ((R & B::Post) && noGrudge) shape(1, b.rightEdge, -1);
  if ((L & B::Object40) && !town) shape(10, b.leftOuter, -1);
  // Outside the town, Object80Alt moves the shape halfway towards x 240. For example, leftOuter 40
  // gives 140.
  if (L & B::Object80)
    shape(road2 ? 22 : 11, (!town && (L & B::Object80Alt)) ? (b.leftOuter + 240) >> 1 : b.leftOuter, -1);
  if ((R & B::Object40) && !town) shape(10, b.rightOuter, 1);
  if (R & B::Object80)
    shape(road2 ? 22 : 11, (!town && (R & B::Object80Alt)) ? (b.farSide + 319) >> 1 : b.rightOuter, 1);
  if (road2) {
    if (L & B::BuildingEnd) out.Op(RoadsideCall::RockPile, 0, b.leftEdge, b.y, 1, distance);
    if (R & B::BuildingEnd) out.Op(RoadsideCall::RockPile, 0, b.rightEdge, b.y, -1, distance);
  }
  if (town) {
    if (L & B::Object40) out.Shape(2, b.leftEdge, b.y, ShapeSize(distance, 7), -1);
    if (R & B::Object40) out.Shape(2, b.rightEdge, b.y, ShapeSize(distance, 7), 1);
  } else {
    if (L & B::BuildingFront) shape(7, b.leftEdge, -1);
    if (L & B::BuildingUpper) shape(8, b.leftEdge, -1);
    if (R & B::BuildingFront) shape(7, b.rightEdge, 1);
    if (R & B::BuildingUpper) shape(8, b.rightEdge, 1);
    if ((f & F::Sign) && noGrudge) shape(9, b.rightOuter - ((b.rightEdge - b.leftEdge) >> 3), 1);
  }
  if ((R & B::Object20) && !road2) shape(0, b.rightEdge, 1);
  object100(R, b.rightEdge, b.rightOuter, 1);
  if (R & B::Object2000) shape(18, b.rightEdge, 1);
  if (R & B::Object4000) shape(19, b.rightEdge, 1);
  if (R & B::Object800) shape(3, b.rightEdge, 1);
  if (R & B::Object1000) shape(6, b.rightEdge, -1);
  // Here the Side building depends on the drag and grudge bits, whereas the main DOS row requires
  // Hm2Road.
  if ((f & F::Side) && noDragGrudge) shape(7, MirrorHazardX(b), MirrorHazardFacing(b));
  if ((f & F::StartBanner) && road2) shape(20, MirrorHazardX(b), 1);
  if (f & F::Spr5) shape(5, b.rightEdge, 1);
  if (f & F::CurveL) shape(16, b.rightEdge, 1);
  if (f & F::CurveR) shape(17, b.rightEdge, 1);
  if (f & F::NarrowWarn) shape(15, b.rightEdge, 1);
  return out.Count();
}

int PlaceSecondGameAmigaMirrorRow(const MirrorBand& b, bool road2, bool drag, bool grudge,
                                  RoadsideCall* calls, int max) {
  Calls out(calls, max);
  const uint16_t L = b.left, R = b.right, f = b.flags;
  const bool town = (f & F::City) != 0;
  if ((town && (f & F::Side)) || b.band >= 7) return 0;
  // Two bands share each distance, so bands 0..6 map to 6..9.
  const int distance = (b.band >> 1) + 6;
  // On the second game's road, a side's outer objects show only where that side's level flag is
  // set. Other roads always show them.
  const bool seenL = !road2 || b.levelLeft;
  const bool seenR = !road2 || b.levelRight;
  const auto pic = [&](int kind, int x) { out.Op(RoadsideCall::MirrorPicture, kind, x, b.y, 0, distance); };
  const auto object100 = [&](uint16_t bits, int edge, int outer, bool seen) {
    if (!(bits & B::Object100)) return;
    if (town)
      pic(4, edge);
    else if (seen)
      pic(road2 ? 20 : 4, (bits & B::Object100Alt) ? 2 * outer - edge : outer);
  };
  // The original takes the hazard's product in 16 bits.
  const int hazardX = b.leftEdge + (static_cast<int16_t>((b.rightEdge - b.leftEdge) * b.hazardPos) >> 4);

  if ((L & B::Object20) && !road2) pic(0, b.leftEdge);
  object100(L, b.leftEdge, b.leftOuter, seenL);
  if ((L & B::Object800) && !drag && !grudge) pic(3, b.leftEdge);
  if ((L & B::Object1000) && !drag && !grudge) pic(6, b.leftEdge);
  // Posts need the side's level flag even off the second game's road.
  if ((L & B::Post) && !grudge && b.levelLeft) pic(1, b.leftEdge);
  if ((R & B::Post) && !grudge && b.levelRight) pic(1, b.rightEdge);
  if (!town) {
    if ((L & B::Object40) && seenL) pic(10, b.leftOuter);
    if ((L & B::Object80) && seenL)
      pic(road2 ? 21 : 11, (L & B::Object80Alt) ? (b.leftOuter + 242) >> 1 : b.leftOuter);
    if ((R & B::Object40) && seenR) pic(10, b.rightOuter);
    if ((R & B::Object80) && seenR)
      pic(road2 ? 21 : 11, (R & B::Object80Alt) ? (b.farSide + 317) >> 1 : b.rightOuter);
  }
  if (road2) {
    if (L & B::BuildingEnd) out.Op(RoadsideCall::AmigaRocks, 0, b.leftEdge, b.y, 1, distance);
    if (R & B::BuildingEnd) out.Op(RoadsideCall::AmigaRocks, 0, b.rightEdge, b.y, -1, distance);
  }
  if (town) {
    if (L & B::Object40) pic(2, b.leftEdge);
    if (R & B::Object40) pic(2, b.rightEdge);
  } else {
    // Buildings stand at the outer column. A drag race shows them whatever the level flags say.
    if (drag || b.levelLeft) {
      if (L & B::BuildingFront) pic(7, b.leftOuter);
      if (L & B::BuildingUpper) pic(8, b.leftOuter);
    }
    if (drag || b.levelRight) {
      if (R & B::BuildingFront) pic(7, b.rightOuter);
      if (R & B::BuildingUpper) pic(8, b.rightOuter);
    }
    // The sign stands one sixteenth of the road width inside the right outer column, against one
    // eighth on DOS.
    if ((f & F::Sign) && !grudge && seenR) pic(9, b.rightOuter - ((b.rightEdge - b.leftEdge) >> 4));
  }
  if ((R & B::Object20) && !road2) pic(0, b.rightEdge);
  object100(R, b.rightEdge, b.rightOuter, seenR);
  if (R & B::Object2000) pic(18, b.rightEdge);
  if (R & B::Object4000) pic(19, b.rightEdge);
  if (R & B::Object800) pic(3, b.rightEdge);
  if (R & B::Object1000) pic(6, b.rightEdge);
  if ((f & F::Side) && !drag && !grudge) pic(7, hazardX);
  // The Amiga mirror's start banner is picture 22, and its Object100 and Object80 use pictures 20
  // and 21, one apart from the DOS kinds.
  if ((f & F::StartBanner) && road2) pic(22, hazardX);
  if (f & F::Spr5) pic(5, b.rightEdge);
  if (f & F::CurveL) pic(16, b.rightEdge);
  if (f & F::CurveR) pic(17, b.rightEdge);
  if (f & F::NarrowWarn) pic(15, b.rightEdge);
  return out.Count();
}

}  // namespace hmrace
