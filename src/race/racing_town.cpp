/*
 * Draws the town scenery beside the road, working from the farthest projected road row toward the
 * viewer so that nearer walls paint over farther ones. At a cross-street segment it fills a dark
 * gap with a light kerb line on both sides of the road. Otherwise it draws a facade quad on each
 * side between adjacent rows, plus an upper band when the track's object planes mark a building
 * front. DrawTownWall interpolates a wall's top and bottom edges linearly across columns and clips
 * to columns 0..319 and rows kTopRow..kBottomRow. DrawTownBlocks reads the rows array already
 * projected for this frame.
 */
#include <algorithm>

#include "race/racing.h"
#include "race/sim/race_math.h"

namespace {

using hmrace::ObjectBit;
using hmrace::SegmentFlag;
using hmrace::TrackPlane;

// Rows of the road scene that the town's walls may cover.
constexpr int kTopRow = 4;
constexpr int kBottomRow = 85;

// A facade reaches 100 height units above the road, up to the viewer's eye.
int FacadeTop(const hmrace::RowProjection& row) {
  // std::max(1, depth) keeps a zero or negative depth from dividing by zero. The top rises further
  // above the row as depth shrinks: depth 8 gives row.y - 50.
  return row.y + (-400 / std::max(1, row.depth));
}

}  // namespace

void Racing::DrawTownWall(int x1, int top1, int bottom1, int x2, int top2, int bottom2, uint32_t colour) {
  hmrace::RaceCanvas& view = View();
  for (int x = std::max(0, std::min(x1, x2)); x <= std::min(319, std::max(x1, x2)); ++x) {
    // t is the column's place between x1 and x2 in 256ths: x1 10, x2 30, x 20 gives t 128, so the
    // edges lie halfway between their two ends. When x1 == x2, the single column uses the first
    // edge.
    const int t = x1 == x2 ? 0 : ((x - x1) * 256) / (x2 - x1);
    const int top = top1 + ((top2 - top1) * t) / 256;
    const int bottom = bottom1 + ((bottom2 - bottom1) * t) / 256;
    for (int y = std::max(kTopRow, top); y <= std::min(kBottomRow, bottom); ++y) view.Put(x, y, colour);
  }
}

void Racing::DrawTownBlocks(int farRow) {
  if (!cruising) return;
  const uint32_t facade = TownBlockColor();
  const uint32_t dark = TownBlockDarkColor();
  const uint32_t light = TownBlockLightColor();
  hmrace::RaceCanvas& view = View();
  // Starting at most at kProjectedRows - 2 keeps rows[r + 1] in range.
  for (int r = std::min(farRow, hmrace::kProjectedRows - 2); r >= 1; --r) {
    const RowProjection& N = rows[r];
    const RowProjection& F = rows[r + 1];
    const int topN = FacadeTop(N);
    const int topF = FacadeTop(F);
    const bool crossStreetN = (Plane(TrackPlane::Flags, N.segment) & SegmentFlag::Side) != 0;
    if (crossStreetN) {
      // The gap of a cross street, with a kerb line just above the road row.
      const int kerb = hmrace::Clamp(N.y - 1, kTopRow, kBottomRow);
      hmrace::FillBox(view, 0, std::max(kTopRow, topN), std::min(319, N.xLeft), std::min(kBottomRow, N.y - 2),
                      dark);
      hmrace::FillSpan(view, kerb, 0, std::min(319, N.xLeft), light);
      hmrace::FillBox(view, std::max(0, N.xRight), std::max(kTopRow, topN), 319,
                      std::min(kBottomRow, N.y - 2), dark);
      hmrace::FillSpan(view, kerb, std::max(0, N.xRight), 319, light);
    }
    // A segment at either end of the row pair touching a cross street gets no wall, so the gap
    // stays open.
    if (crossStreetN || (Plane(TrackPlane::Flags, F.segment) & SegmentFlag::Side)) continue;
    for (int side = 0; side < 2; ++side) {
      const TrackPlane plane = side == 0 ? TrackPlane::LeftObjects : TrackPlane::RightObjects;
      const uint16_t objs = Plane(plane, F.segment);
      const int xF = side == 0 ? F.xLeftOuter : F.xRightOuter;
      const int xN = side == 0 ? N.xLeftOuter : N.xRightOuter;
      DrawTownWall(xF, topF, F.y, xN, topN, N.y, (objs & ObjectBit::BuildingEnd) ? dark : facade);
      if (!(objs & ObjectBit::BuildingFront)) continue;
      int hF = F.y - topF;
      int hN = N.y - topN;
      // Without BuildingUpper, the band above the facade is half the facade's height.
      if (!(objs & ObjectBit::BuildingUpper)) {
        hF /= 2;
        hN /= 2;
      }
      DrawTownWall(xF, topF - hF, topF, xN, topN - hN, topN, light);
      // The building stops at the nearer segment: its end face.
      if (!(Plane(plane, N.segment) & ObjectBit::BuildingFront))
        DrawTownWall(2 * xN - xF, topN - hN, topN - 1, xN - 1, topN - hN, topN - 1, dark);
    }
  }
}
