#pragma once

#include <cstdint>

#include "race/sim/race_records.h"

// The projection of the course ahead of the viewer onto the race view: a lateral position or a
// height at a depth (in eighths of a segment ahead), and the 15 rows of the segments ahead that every
// pass of a frame reads. Integer arithmetic, divisions truncated toward zero.
namespace hmrace {

constexpr int kProjectedRows = 15;
// Screen row of the eye level in the projection, before the elevation term.
constexpr int kHorizonRow = 46;

// One projected row. Heights are in units where 100 is the road surface and 0 the viewer's eye.
struct RowProjection {
  int32_t y = 0;            // row of the road surface, clamped to 4..115
  int32_t xLeft = 0;        // column of the left road edge
  int32_t xRight = 0;       // column of the right road edge
  int32_t xCentre = 0;      // column of lateral 2400
  int32_t xLeftOuter = 0;   // left edge minus the shoulder
  int32_t xRightOuter = 0;  // right edge plus the shoulder
  int32_t yTop = 0;         // top of an overhead arch: y - 1600 / depth
  int32_t depth = 4;
  int32_t segment = 0;
  int32_t curve = 0;         // viewer's heading minus the segment's Curve
  int32_t yRoad = 0;         // row of height 100, not clamped
  int32_t yEye = 0;          // row of height 0 (second game's road race only)
  int32_t yHalf = 0;         // row of height 50
  int32_t yLeftGround = 0;   // row of the left ground (second game's road race only)
  int32_t yRightGround = 0;  // row of the right ground (second game's road race only)
  int32_t xLeftVerge = 0;    // column of lateral 1500 - shoulder (second game's road race only)
  int32_t xRightVerge = 0;   // column of lateral 3300 + shoulder (second game's road race only)
};

// Column of a lateral position at a depth (at least 1) on a row whose curve is given; larger lateral
// values lie to the right, the viewer's own lateral is column 160 on a straight road.
int ProjectRowX(int viewerLateral, int depth, int curve, int lateral);
// Row of a height at a depth (at least 1) with the viewer's elevation above the road there; game 1
// keeps the second game's 16-bit arithmetic and lowers the road by crashDrop units.
int ProjectRowY(int game, int depth, int elevation, int height, int crashDrop);

// Fills rows[0..14] (nearest first) for a viewer on the planes and returns the index of the far row,
// the first row with the smallest y. The grudge run (kind 3) ignores elevation; the second game's
// road race (kind 2) uses its own road edges, 200-unit shoulders and the ground and verge fields.
int ProjectRoadRows(const uint16_t* planes, const CarState& viewer, int raceKind, int game, int crashDrop,
                    RowProjection* rows);

}  // namespace hmrace
