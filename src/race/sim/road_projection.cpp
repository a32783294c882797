/*
 * Projects the course ahead onto race-view rows. ProjectRoadRows walks the 15 segments after the
 * viewer's and works out each row's depth, curve and elevation relative to the viewer. It then
 * runs ProjectRowX and ProjectRowY on the row's edges, centre, shoulders and heights.
 */
#include "race/sim/road_projection.h"

#include <algorithm>

#include "race/sim/plane_lookup.h"
#include "race/sim/race_math.h"
#include "race/sim/road_geometry.h"
#include "race/sim/track_planes.h"

namespace hmrace {

int ProjectRowX(int viewerLateral, int depth, int curve, int lateral) {
  // Take viewer 2400, curve 0 and depth 12. Lateral 1500 gives (3600 + 6) / 12 = 300, so column
  // -140. Lateral 3300 gives -3594 / 12 = -299, so column 459.
  return 160 - ((viewerLateral - (lateral + depth * curve / 4)) * 4 + depth / 2) / depth;
}

int ProjectRowY(int game, int depth, int elevation, int height, int crashDrop) {
  // Games other than 1 use plain int arithmetic and ignore crashDrop.
  if (game != 1) return 4 * elevation + (4 * height) / depth + kHorizonRow;
  // The second game computes in 16-bit words: the halved elevation term and the sum wrap.
  const int p = static_cast<int16_t>(depth * elevation) >> 1;
  const int s = Wrap16((p + height + crashDrop) * 4);
  return s / depth + kHorizonRow;
}

int ProjectRoadRows(const uint16_t* planes, const CarState& viewer, int raceKind, int game, int crashDrop,
                    RowProjection* rows) {
  const int base = ClampSegment(viewer.segment);
  const bool kind2 = raceKind == RaceKind::Hm2Road;
  const bool grudge = raceKind == RaceKind::Grudge;
  const int shoulder = kind2 ? 200 : 400;
  for (int i = 0; i < kProjectedRows; ++i) {
    RowProjection row;
    // Row 0 is always at depth 4. Row i lies 8i + 4 eighths ahead, less the viewer's own eighths,
    // with at least 4. With eighths 3, row 1 is at 9 and row 2 at 17.
    row.depth = i == 0 ? 4 : std::max(4, 8 * i + 4 - viewer.eighths);
    row.segment = ClampSegment(base + i + 1);
    const uint16_t flags = PlaneAt(planes, TrackPlane::Flags, row.segment);
    row.curve = viewer.heading - SignedPlaneAtSegment(planes, TrackPlane::Curve, row.segment);
    // Only the nearest row of the second game's road race has its curve limited to -48..48.
    if (kind2 && i == 0) row.curve = Clamp(row.curve, -48, 48);
    const int elevation =
        grudge ? 0 : viewer.elevation - SignedPlaneAtSegment(planes, TrackPlane::Elevation, row.segment);
    int16_t left = 1500;
    int16_t right = 3300;
    if (kind2) {
      RoadEdgesHm2(flags, true, left, right);
    } else {
      RoadEdges(flags, left, right);
    }
    const auto x = [&](int lateral) { return ProjectRowX(viewer.lateral, row.depth, row.curve, lateral); };
    const auto y = [&](int height) { return ProjectRowY(game, row.depth, elevation, height, crashDrop); };
    row.xLeft = x(left);
    row.xRight = x(right);
    row.xCentre = x(2400);
    row.xLeftOuter = x(left - shoulder);
    row.xRightOuter = x(right + shoulder);
    row.yRoad = y(100);
    row.y = Clamp(row.yRoad, 4, 115);
    row.yHalf = y(50);
    if (kind2) {
      row.yEye = y(0);
      row.yLeftGround = y(100 - SignedPlaneAtSegment(planes, TrackPlane::LeftGround, row.segment));
      row.yRightGround = y(100 - SignedPlaneAtSegment(planes, TrackPlane::RightGround, row.segment));
      row.xLeftVerge = x(1500 - shoulder);
      row.xRightVerge = x(3300 + shoulder);
    }
    // At depth 4 the arch top is 400 rows above the road row.
    row.yTop = row.y + (-1600 / row.depth);
    rows[i] = row;
  }
  int far = 0;
  // The strict less-than keeps the nearest of the rows tied at the smallest y.
  for (int i = 1; i < kProjectedRows; ++i)
    if (rows[i].y < rows[far].y) far = i;
  return far;
}

}  // namespace hmrace
