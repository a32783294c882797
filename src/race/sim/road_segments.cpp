/*
 * Generates a course's object, flag and elevation planes from a caller's random generator.
 * BuildRoadSegments clears every segment, lays the town over 0..179 and adds the first game's town
 * narrowings. It then fills the road through BuildRoadPart or, for second-game DOS art,
 * BuildRoadSegmentsHm2Dos, and both paths end with AddStripBumps. Every choice draws from the one
 * generator in a fixed order, so adding or moving a draw changes everything placed after it.
 * BuildGrudgeStrip, BuildGroundPlanes and PlaceHm2Hazards rework planes built this way. Hazard
 * shapes sit in one file-level table, filled from built-ins or from the executable.
 */
#include "race/sim/road_segments.h"

#include <algorithm>
#include <array>

#include "data/formats/byte_reader.h"
#include "race/sim/race_random.h"
#include "race/sim/track_planes.h"

namespace hmrace {
namespace {

using SF = SegmentFlag;
using OB = ObjectBit;

// The town fills segments 0..179, and both road builders begin here.
constexpr int kTownEnd = 180;
constexpr int kStartLine = 379;
// BuildRoadPart strips the objects at these banner segments to kBannerKeep after its random pass.
constexpr int kFinishLine = 1019;
// The DOS road stops at 989. Segments from 990 keep the empty state BuildRoadSegments cleared them
// to.
constexpr int kHm2DosRoadEnd = 990;
// Under banners and overhead structures only posts and the narrowing objects stay.
constexpr uint16_t kBannerKeep = 0x1801;
constexpr uint16_t kHm2DosStartKeep = 0x1811;
constexpr uint16_t kHm2DosOverheadKeep = 0x9811;

// Seventeen absolute elevations that sum to zero: a hump up to 3 and back to 0, then a matching
// dip to -3. AddStripBumps writes the table and its negation.
constexpr int kStripBump[17] = {1, 2, 3, 3, 3, 2, 1, 0, 0, 0, -1, -2, -3, -3, -3, -2, -1};

struct GroundRange {
  int lo, hi, leftStep, rightStep;
};
// Groups are multiples of ten, so 380..398 covers segments 380..399. Left ground rises 200 a
// segment to 4000 at 399 and falls back to 0 at 419. Over 500..519 it drops to -4000, over
// 600..619 it returns to 0, and over 700..719 it rises to 4000 for the rest of the course. Right
// ground mirrors it.
constexpr GroundRange kGroundRanges[5] = {
    {380, 398, 200, -200}, {400, 418, -200, 200}, {500, 518, -200, 200},
    {600, 618, 200, -200}, {700, 718, 200, -200},
};

// True when the draw from n is 0.
bool OneIn(uint32_t& rng, int n) {
  return NextRandom(rng, n) == 0;
}

// The three object and flag planes of a course, by segment.
struct RoadPlanes {
  // Holds pointers into the caller's planes, so writes through it change the course directly.
  explicit RoadPlanes(uint16_t* planes)
      : left(PlaneOf(planes, TrackPlane::LeftObjects)),
        right(PlaneOf(planes, TrackPlane::RightObjects)),
        flags(PlaneOf(planes, TrackPlane::Flags)) {}
  uint16_t* left;
  uint16_t* right;
  uint16_t* flags;

  // ANDs both sides with the mask, removing every object bit outside it.
  void KeepObjects(int s, uint16_t mask) {
    left[s] &= mask;
    right[s] &= mask;
  }
};

// The set is applied first and the clear second, so a bit in both masks ends cleared.
void SetAndClear(uint16_t& v, uint16_t set, uint16_t clear) {
  v = static_cast<uint16_t>((v | set) & ~clear);
}

// A town building on one side ending at segment j: short over j-1..j, long over j-2..j.
void TownBuilding(uint16_t* side, int j, bool shortOne, bool upper) {
  const int first = shortOne ? j - 1 : j - 2;
  for (int s = first; s < j; ++s) MarkSegment(side, s, OB::BuildingFront);
  side[j] |= OB::BuildingFront;
  if (upper) {
    for (int s = first; s < j; ++s) MarkSegment(side, s, OB::BuildingUpper);
    side[j] |= OB::BuildingUpper;
  }
  // A short building ends on j itself; a long one ends on j-1. For example, a long building at j =
  // 8 has fronts over 6..8 and its end at 7.
  if (shortOne) {
    side[j] |= OB::BuildingEnd;
  } else {
    MarkSegment(side, j - 1, OB::BuildingEnd);
  }
}

// Lays the town with dashes every c segments. When j + 2 is a multiple of 16 (j = 14, 30, ...), a
// four-segment side street replaces the buildings and the loop jumps past it. Other segments get
// buildings at fixed places in the 16-cycle and Object80 elsewhere.
void BuildTown(uint16_t* planes, uint32_t& rng, int a, int c, bool hm2DosArt) {
  RoadPlanes p(planes);
  for (int j = 0; j < kTownEnd;) {
    ClearSegment(planes, j);
    p.flags[j] |= SF::City;
    if ((j + 1) % c == 0) p.flags[j] |= SF::Dash;
    if ((j + 2) % 16 == 0) {
      for (int s = j + 1; s <= j + 3; ++s) ClearSegment(planes, s);
      p.flags[j] |= SF::Side;
      p.flags[j + 1] |= SF::City | SF::Side;
      p.flags[j + 2] |= SF::City | SF::Side;
      p.flags[j + 3] |= SF::City;
      MarkSegment(p.right, j - 1, OB::Object40);
      MarkSegment(p.left, j + 3, OB::Object40);
      j += 4;
      continue;
    }
    const int m = j % 16;
    // Left buildings stand at positions 4, 8 and 12 of each 16; right ones at 4, 7 and 11.
    if (m == 4 || m == 8 || m == 12) {
      const bool shortOne = OneIn(rng, 2);
      const bool upper = OneIn(rng, 3);
      TownBuilding(p.left, j, shortOne, upper);
    } else {
      p.left[j] |= OB::Object80;
    }
    if (m == 4 || m == 7 || m == 11) {
      const bool shortOne = !OneIn(rng, 3);
      const bool upper = OneIn(rng, shortOne ? 2 : 4);
      TownBuilding(p.right, j, shortOne, upper);
    } else {
      p.right[j] |= OB::Object80;
    }
    // Under second-game DOS art this bit is 0, yet both draws still happen, so every later draw
    // stays on the same step.
    const uint16_t o = hm2DosArt ? 0 : OB::Object20;
    // The draw ranges widen with a: 6 without Amiga art, 46 with it. Nothing is added at a
    // building end.
    if (OneIn(rng, 40 * a + 6) && !(p.left[j] & OB::BuildingEnd)) p.left[j] |= o;
    if (OneIn(rng, 40 * a + 7) && !(p.right[j] & OB::BuildingEnd)) p.right[j] |= o;
    if (OneIn(rng, 40 * a + 3) && !(p.left[j] & OB::BuildingEnd)) p.left[j] |= OB::Object100;
    if (OneIn(rng, 40 * a + 4) && !(p.right[j] & OB::BuildingEnd)) p.right[j] |= OB::Object100;
    ++j;
  }

  // Six overhead structures over the town: (bit, first segment, range of the draw).
  struct Overhead {
    uint16_t bit;
    int base, range;
  };
  static constexpr Overhead kHm2Dos[6] = {{0x4000, 10, 20}, {0x8000, 35, 15},  {0x4000, 65, 20},
                                          {0x8000, 90, 30}, {0x4000, 115, 20}, {0x8000, 140, 20}};
  static constexpr Overhead kOther[6] = {{0x4000, 10, 45}, {0x8000, 10, 45},  {0x4000, 65, 55},
                                         {0x8000, 65, 55}, {0x4000, 115, 55}, {0x8000, 115, 55}};
  // Each structure sets its bit at base plus a draw over range. The DOS table spaces six of them
  // along the town; the other places one of each bit in each of three stretches.
  for (const Overhead& o : hm2DosArt ? kHm2Dos : kOther) p.flags[o.base + NextRandom(rng, o.range)] |= o.bit;

  // Cruise destinations: the cruise stops at these posts.
  p.right[44] |= OB::Post;
  p.left[108] |= OB::Post;
  p.left[156] |= OB::Post;
}

// Building fronts left and right, then upper parts where no front stands; odds in that order.
void RandomBuildings(uint32_t& rng, uint16_t& L, uint16_t& R, const std::array<int, 4>& odds) {
  if (OneIn(rng, odds[0])) L |= OB::BuildingFront;
  if (OneIn(rng, odds[1])) R |= OB::BuildingFront;
  if (OneIn(rng, odds[2]) && !(L & OB::BuildingFront)) L |= OB::BuildingUpper;
  if (OneIn(rng, odds[3]) && !(R & OB::BuildingFront)) R |= OB::BuildingUpper;
}

// Object100 on each side, half of them also at its second placement.
void RandomObject100(uint32_t& rng, uint16_t& L, uint16_t& R, int odds) {
  // The left side draws first, and the Alt draw happens only after a hit.
  for (uint16_t* side : {&L, &R}) {
    if (OneIn(rng, odds)) {
      *side |= OB::Object100;
      if (OneIn(rng, 2)) *side |= OB::Object100Alt;
    }
  }
}

// An overhead structure at a random segment of a stretch; one segment earlier when the drawn one
// carries the given object (the structure must not stand in it).
void RandomOverhead(RoadPlanes& p, uint32_t& rng, int base, int range, uint16_t avoid, uint16_t keep,
                    uint16_t bit) {
  // Only the right side is tested for the avoided object, and the step back happens once, without
  // a second test.
  int k = base + NextRandom(rng, range);
  if (p.right[k] & avoid) --k;
  p.KeepObjects(k, keep);
  p.flags[k] |= bit;
}

// Fills from 180 to the course end, one segment at a time. With c = 4, dashes fall on 3, 7, ...,
// posts on multiples of 4 and signs where j mod 8 is 6.
void BuildRoadPart(uint16_t* planes, uint32_t& rng, int a, int c) {
  RoadPlanes p(planes);
  for (int j = kTownEnd; j < kCourseSegments; ++j) {
    ClearSegment(planes, j);
    uint16_t& L = p.left[j];
    uint16_t& R = p.right[j];
    uint16_t& F = p.flags[j];
    if ((j + 1) % c == 0) F |= SF::Dash;
    if (j % c == 0) {
      L |= OB::Post;
      R |= OB::Post;
    }
    if ((j + 2) % (2 * c) == 0) F |= SF::Sign;
    if (OneIn(rng, 100 * a + 7)) L |= OB::Object20;
    if (OneIn(rng, 100 * a + 9)) R |= OB::Object20;
    // Without Amiga art, Object40 comes in groups reaching back over j, j-1 and j-2 (left) or j
    // and j-2 (right), clearing Object20 there. At j = 180 this reaches town segments 178 and 179.
    if (a == 0) {
      if (OneIn(rng, 35))
        for (int s : {j, j - 1, j - 2}) SetAndClear(p.left[s], OB::Object40, OB::Object20);
      if (OneIn(rng, 25))
        for (int s : {j, j - 2}) SetAndClear(p.right[s], OB::Object40, OB::Object20);
    } else {
      if (OneIn(rng, 75 * a + 35)) SetAndClear(L, OB::Object40, OB::Object20);
      if (OneIn(rng, 75 * a + 25)) SetAndClear(R, OB::Object40, OB::Object20);
    }
    if (OneIn(rng, 50 * a + 7) && !(L & OB::Object80)) L |= OB::Object80;
    if (OneIn(rng, 50 * a + 9) && !(R & OB::Object80)) R |= OB::Object80;
    RandomBuildings(rng, L, R, {75 * a + 21, 75 * a + 25, 75 * a + 23, 75 * a + 30});
    RandomObject100(rng, L, R, 30 * a + 4);
  }
  // Banners are set after the loop, so nothing the loop drew at these two segments survives
  // outside the kept bits.
  p.KeepObjects(kStartLine, kBannerKeep);
  p.flags[kStartLine] |= SF::StartBanner | SF::DashW;
  p.KeepObjects(kFinishLine, kBannerKeep);
  p.flags[kFinishLine] |= SF::FinishBanner | SF::DashW;
  // Places one 0x8000 structure in 220..359, then one 0x8000 and one 0x4000 in 390..989, each
  // stepping back from Object100Alt on the right.
  RandomOverhead(p, rng, 220, 140, OB::Object100Alt, kBannerKeep, 0x8000);
  RandomOverhead(p, rng, 390, 600, OB::Object100Alt, kBannerKeep, 0x8000);
  RandomOverhead(p, rng, 390, 600, OB::Object100Alt, kBannerKeep, 0x4000);
}

// Built-in hazard shapes: stored id (lib.p picture + 1) and the rectangle of each distance row.
struct HazardShape {
  uint16_t storedId;
  uint8_t rects[kHazardDistanceRows][4];
};
// The fallback when the executable's records are missing or differ. Ids are one above the picture
// id, so HazardShapeSpriteId returns 283 for the first.
constexpr HazardShape kBuiltInHazards[kHazardCount] = {
    {284,
     {{0, 0, 19, 9},
      {0, 9, 12, 7},
      {0, 16, 8, 5},
      {8, 18, 7, 3},
      {12, 9, 6, 2},
      {13, 12, 4, 1},
      {13, 14, 3, 1},
      {16, 16, 3, 1},
      {17, 18, 2, 1},
      {18, 20, 1, 1},
      {18, 20, 1, 1}}},
    {297,
     {{0, 0, 40, 10},
      {0, 10, 25, 6},
      {0, 16, 16, 4},
      {25, 10, 13, 3},
      {25, 13, 9, 2},
      {16, 16, 8, 2},
      {17, 19, 6, 1},
      {24, 19, 5, 1},
      {30, 19, 4, 1},
      {35, 19, 3, 1},
      {36, 19, 2, 1}}},
    {285,
     {{0, 0, 28, 9},
      {0, 10, 17, 6},
      {0, 17, 12, 4},
      {18, 10, 9, 3},
      {18, 14, 8, 3},
      {20, 18, 7, 2},
      {13, 18, 6, 2},
      {13, 21, 5, 2},
      {0, 22, 3, 1},
      {5, 22, 3, 1},
      {9, 22, 2, 1}}},
};

// The second game's roadside records of 54 bytes; hazards 0, 1, 2 are records 7, 22 and 8.
constexpr size_t kRoadsideRecordsOffset = 237244;
constexpr size_t kRoadsideRecordSize = 54;
// Record 7 starts at 237244 + 7 * 54 = 237622, and its rectangles follow its first 10 bytes.
constexpr size_t kHazardRecord[kHazardCount] = {7, 22, 8};

// Shared by every lookup; gHazardsFilled says whether it holds a built-in or loaded copy.
HazardShape gHazards[kHazardCount] = {};
bool gHazardsFilled = false;

// Copies the built-ins only when nothing is there yet, so a loaded table is never overwritten
// here.
void EnsureHazardShapes() {
  if (gHazardsFilled) return;
  std::copy(std::begin(kBuiltInHazards), std::end(kBuiltInHazards), gHazards);
  gHazardsFilled = true;
}

// Accepts the records only if each stored id equals the built-in one and no rectangle has a zero
// third or fourth byte. On failure, out may be partly written.
bool ReadHazardShapes(const std::vector<uint8_t>& exe, HazardShape* out) {
  for (int h = 0; h < kHazardCount; ++h) {
    const size_t at = kRoadsideRecordsOffset + kHazardRecord[h] * kRoadsideRecordSize;
    if (exe.size() < at + kRoadsideRecordSize) return false;
    if (ReadU16BEAt(exe, at) != kBuiltInHazards[h].storedId) return false;
    out[h].storedId = kBuiltInHazards[h].storedId;
    for (int r = 0; r < kHazardDistanceRows; ++r) {
      uint8_t* rect = out[h].rects[r];
      std::copy_n(exe.begin() + static_cast<std::ptrdiff_t>(at + 10 + 4 * static_cast<size_t>(r)), 4, rect);
      if (rect[2] == 0 || rect[3] == 0) return false;
    }
  }
  return true;
}

}  // namespace

void BuildRoadSegments(uint16_t* planes, uint32_t& rng, ArtSource art, bool secondGame) {
  // a is 1 only for Amiga art, so c makes dash and post spacing 8 there and 4 otherwise.
  const int a = art == ART_AMIGA ? 1 : 0;
  const bool hm2DosArt = art == ART_DOS_SECOND;
  const int c = 4 * (a + 1);
  // Every segment is cleared first; the DOS builder relies on this, since it never clears a
  // segment itself.
  for (int s = 0; s < kCourseSegments; ++s) ClearSegment(planes, s);
  BuildTown(planes, rng, a, c, hm2DosArt);
  if (!secondGame) {
    // Narrowing warnings and narrowings of the first game's town.
    uint16_t* left = PlaneOf(planes, TrackPlane::LeftObjects);
    for (int s : {29, 87, 135}) left[s] |= OB::Object1000;
    // Each Object800 stands five segments before its Object1000.
    for (int s : {24, 82, 130}) left[s] |= OB::Object800;
  }
  // The DOS builder adds its own strip bumps, so both paths end with them.
  if (hm2DosArt) {
    BuildRoadSegmentsHm2Dos(planes, rng, a);
    return;
  }
  BuildRoadPart(planes, rng, a, c);
  AddStripBumps(planes);
}

// Fills 180..989 over whatever the planes already hold.
void BuildRoadSegmentsHm2Dos(uint16_t* planes, uint32_t& rng, int a) {
  RoadPlanes p(planes);
  const int m = 4 * a + 4;
  for (int j = kTownEnd; j < kHm2DosRoadEnd; ++j) {
    uint16_t& L = p.left[j];
    uint16_t& R = p.right[j];
    uint16_t& F = p.flags[j];
    // Assigning rather than OR-ing replaces every flag already on this segment.
    if ((j + 1) % m == 0) F = SF::Dash;
    if (j % m == 0) {
      L |= OB::Post;
      R |= OB::Post;
    }
    // The sign period 8a + 8 is twice m, so signs fall two segments before every second multiple
    // of m.
    if ((j + 2) % (8 * a + 8) == 0) F |= SF::Sign;
    if (OneIn(rng, 200 * a + 7)) L |= OB::Object8000;
    if (a == 0) {
      if (OneIn(rng, 35))
        for (int s : {j, j - 1, j - 2}) p.left[s] |= OB::Object40;
      if (OneIn(rng, 25))
        for (int s : {j, j - 2}) p.right[s] |= OB::Object40;
    } else {
      if (OneIn(rng, 100 * a + 35)) L |= OB::Object40;
      if (OneIn(rng, 100 * a + 25)) R |= OB::Object40;
    }
    // Object80, and on half the draws Object80Alt, go only to a side without Object40 on this
    // segment.
    if (OneIn(rng, 75 * a + 4) && !(L & OB::Object40)) {
      L |= OB::Object80;
      if (OneIn(rng, 2)) L |= OB::Object80Alt;
    }
    if (OneIn(rng, 75 * a + 6) && !(R & OB::Object40)) {
      R |= OB::Object80;
      if (OneIn(rng, 2)) R |= OB::Object80Alt;
    }
    RandomBuildings(rng, L, R, {100 * a + 21, 100 * a + 25, 100 * a + 23, 100 * a + 30});
    RandomObject100(rng, L, R, 50 * a + 2);
  }
  // Only the start line is marked here, with the wider kHm2DosStartKeep mask and no banner flag.
  p.KeepObjects(kStartLine, kHm2DosStartKeep);
  p.flags[kStartLine] |= SF::DashW;
  RandomOverhead(p, rng, 220, 140, OB::Object80Alt, kHm2DosOverheadKeep, 0x8000);
  AddStripBumps(planes);
}

// Writes absolute elevations, replacing whatever 220..236 and 257..273 held; the second strip is
// the first negated.
void AddStripBumps(uint16_t* planes) {
  uint16_t* elevation = PlaneOf(planes, TrackPlane::Elevation);
  for (int i = 0; i < 17; ++i) {
    elevation[220 + i] = static_cast<uint16_t>(kStripBump[i]);
    elevation[257 + i] = static_cast<uint16_t>(-kStripBump[i]);
  }
  PlaneAt(planes, TrackPlane::Flags, 385) |= SF::Spr5;
}

// Moves segments 191..307 of every plane down to 0..116 and zeroes the rest. It then dashes the
// whole strip and adds DashW at 88.
void BuildGrudgeStrip(uint16_t* planes) {
  constexpr int kLength = 117;
  constexpr int kFrom = 191;
  for (int p = 0; p < kTrackPlaneCount; ++p) {
    uint16_t* plane = planes + p * kCourseSegments;
    std::copy(plane + kFrom, plane + kFrom + kLength, plane);
    std::fill(plane + kLength, plane + kCourseSegments, 0);
  }
  uint16_t* flags = PlaneOf(planes, TrackPlane::Flags);
  for (int i = 0; i < kLength; ++i) flags[i] |= SF::Dash;
  flags[88] |= SF::DashW;
}

// Each ground value is the previous one plus its group's step, starting from the zero at 379.
// Segments from count on stay 0.
void BuildGroundPlanes(uint16_t* planes, int count) {
  uint16_t* leftGround = PlaneOf(planes, TrackPlane::LeftGround);
  uint16_t* rightGround = PlaneOf(planes, TrackPlane::RightGround);
  uint16_t* right = PlaneOf(planes, TrackPlane::RightObjects);
  std::fill(leftGround, leftGround + kCourseSegments, 0);
  std::fill(rightGround, rightGround + kCourseSegments, 0);
  const int end = std::min(count, kCourseSegments);
  for (int s = 380; s < end; ++s) {
    const int group = s - s % 10;
    int leftStep = 0;
    int rightStep = 0;
    for (const GroundRange& r : kGroundRanges) {
      if (r.lo <= group && group <= r.hi) {
        leftStep = r.leftStep;
        rightStep = r.rightStep;
        break;
      }
    }
    leftGround[s] = static_cast<uint16_t>(leftGround[s - 1] + leftStep);
    rightGround[s] = static_cast<uint16_t>(rightGround[s - 1] + rightStep);
    // Object8000 replaces the post wherever the right ground is below zero: with these ranges,
    // 380..418 and from 700 on.
    if (static_cast<int16_t>(rightGround[s]) < 0) SetAndClear(right[s], OB::Object8000, OB::Post);
  }
}

void PlaceHm2Hazards(uint16_t* planes, uint32_t& rng, int secondGame) {
  // Only secondGame 1 gets hazards; any other value leaves the planes untouched.
  if (secondGame != 1) return;
  uint16_t* hazardPos = PlaneOf(planes, TrackPlane::HazardPos);
  std::fill(hazardPos, hazardPos + kCourseSegments, 0);
  BuildGroundPlanes(planes, kHm2DosRoadEnd);
  RoadPlanes p(planes);
  const uint16_t* leftGround = PlaneOf(planes, TrackPlane::LeftGround);
  const uint16_t* rightGround = PlaneOf(planes, TrackPlane::RightGround);
  int gap = 0;
  int sinceFeature = 0;
  for (int i = 0; i < kHm2DosRoadEnd; ++i) {
    if (i > 400) {
      if (OneIn(rng, 64)) {
        // The gap is tested before it grows, and it also grows on each hit that places nothing. It
        // therefore counts segments plus refused hits. A side hazard gets a position of 1 plus a
        // draw.
        const bool farEnough = gap > 70;
        ++gap;
        if (farEnough) {
          p.flags[i] |= SF::Side;
          hazardPos[i] = static_cast<uint16_t>(1 + NextRandom(rng, 16));
          gap = 0;
        }
      }
      // This flag is added only where no Side hazard was set on this segment.
      if (OneIn(rng, 80) && !(p.flags[i] & SF::Side)) {
        p.flags[i] |= 0x1000;
        hazardPos[i] = static_cast<uint16_t>(1 + NextRandom(rng, 16));
      }
    }
    // A feature needs more than 70 segments since the last one and ground above zero on the next
    // segment. That holds on the left for 379..417 and from 699 on, and on the right for 499..617.
    if (i > 240 && sinceFeature > 70) {
      if (OneIn(rng, 180) && static_cast<int16_t>(leftGround[i + 1]) > 0) {
        p.left[i] |= OB::BuildingEnd;
        p.left[i - 1] |= OB::Object1000;
        sinceFeature = 0;
      }
      if (OneIn(rng, 180) && static_cast<int16_t>(rightGround[i + 1]) > 0) {
        p.right[i] |= OB::BuildingEnd;
        p.right[i - 1] |= OB::Object1000;
        sinceFeature = 0;
      }
    }
    ++gap;
    ++sinceFeature;
  }
}

// Reads into scratch first, so a failed read leaves the current table as it was. The built-ins are
// copied in only if nothing was there.
bool LoadHazardShapeTable(const std::vector<uint8_t>& exe) {
  HazardShape scratch[kHazardCount];
  if (!ReadHazardShapes(exe, scratch)) {
    EnsureHazardShapes();
    return false;
  }
  std::copy(std::begin(scratch), std::end(scratch), gHazards);
  gHazardsFilled = true;
  return true;
}

// Only clears the flag; the next lookup copies the built-ins back over whatever was loaded.
void ResetHazardShapeTable() {
  gHazardsFilled = false;
}

int HazardShapeSpriteId(int hazard) {
  // An out-of-range hazard gives 0, not -1.
  if (hazard < 0 || hazard >= kHazardCount) return 0;
  EnsureHazardShapes();
  return gHazards[hazard].storedId - 1;
}

namespace {

const uint8_t* ShapeRectIn(const HazardShape* table, int hazard, int distanceRow) {
  // Out-of-range requests get this all-zero rectangle rather than a null pointer.
  static constexpr uint8_t kNone[4] = {0, 0, 0, 0};
  if (hazard < 0 || hazard >= kHazardCount || distanceRow < 0 || distanceRow >= kHazardDistanceRows)
    return kNone;
  // Points into the table itself, so a later load, or a reset followed by a lookup, changes what
  // it shows.
  return table[hazard].rects[distanceRow];
}

}  // namespace

// Always returns the compiled-in rectangles, whatever the executable supplied.
const uint8_t* BuiltinHazardShapeRect(int hazard, int distanceRow) {
  return ShapeRectIn(kBuiltInHazards, hazard, distanceRow);
}

const uint8_t* HazardShapeRect(int hazard, int distanceRow) {
  EnsureHazardShapes();
  return ShapeRectIn(gHazards, hazard, distanceRow);
}

}  // namespace hmrace
