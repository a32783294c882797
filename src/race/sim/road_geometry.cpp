/*
 * Computes a segment's lateral road edges for either game, and the door-mirror projections. A
 * projection shifts a point by a quarter of curve times depth and takes the car's lateral off. It
 * then divides by depth and places the result about column 280 or row 36.
 */
#include "race/sim/road_geometry.h"

#include "race/sim/race_math.h"
#include "race/sim/track_planes.h"

namespace hmrace {
namespace {

// The lateral place of a point seen in the mirror, before the car's own position is taken off.
int16_t MirrorLateral(int depth, int lateral, int curve) {
  return Wrap16(lateral + (Wrap16(curve * depth) >> 2));
}

}  // namespace

void RoadEdges(uint16_t segmentFlags, int16_t& left, int16_t& right) {
  const uint16_t narrow = segmentFlags & kNarrowField;
  left = 1500;
  right = 3300;
  if (narrow == 0) return;
  // With NarrowB set the road is 2000..2800; with only NarrowL it is 2000..3300.
  if (narrow & SegmentFlag::NarrowB) {
    left = 2000;
    right = 2800;
  } else if (narrow & SegmentFlag::NarrowL) {
    left = 2000;
  } else {
    right = 2800;
  }
}

void RoadEdgesHm2(uint16_t segmentFlags, bool raceMode, int16_t& left, int16_t& right) {
  const uint16_t narrow = segmentFlags & kNarrowField;
  if (narrow == 0) {
    left = 1500;
    right = 3300;
  } else if (!raceMode || (narrow & SegmentFlag::NarrowB)) {
    left = 2000;
    right = 2800;
  } else {
    // Both edges land on one value, so the road has zero width here.
    left = right = (narrow & SegmentFlag::NarrowL) ? 3300 : 1500;
  }
}

int MirrorProjectX(int carLateral, int depth, int lateral, int curve) {
  const int d = NonZero(depth);
  // Adding half the depth rounds the division. A difference of 25 at depth 10 gives 3 and column
  // 277, where the truncating variant gives 278.
  return 280 - Wrap16(carLateral - MirrorLateral(depth, lateral, curve) + d / 2) / d;
}

int MirrorProjectXTrunc(int carLateral, int depth, int lateral, int curve) {
  return 280 - Wrap16(carLateral - MirrorLateral(depth, lateral, curve)) / NonZero(depth);
}

int MirrorProjectY(int depth, int height, int elevation) {
  const int d = NonZero(depth);
  return Wrap16(Wrap16(elevation * depth + height - 1900) + d / 2) / d + 36;
}

int MirrorProjectYTrunc(int depth, int height, int elevation, int eyeHeight) {
  return Wrap16(elevation * depth + height - eyeHeight) / NonZero(depth) + 36;
}

// A triangular sum: after 4 ticks the drop is 10 units.
int CrashDrop(int crashSlideTicks) {
  return crashSlideTicks * (crashSlideTicks + 1) / 2;
}

}  // namespace hmrace
