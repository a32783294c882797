/*
 * Draws the second game's roadside terrain between neighbouring projected rows: banks beside the
 * road, red bridges on NarrowB segments, and a rail with posts along a drop on the right. Each
 * function takes a row r, works on the band between rows[r - 1] and rows[r], and ignores r outside
 * 1..kProjectedRows - 1. The flags and object planes of those rows' segments decide what is drawn.
 * Banks and drop walls are both skipped on bridge segments, so they never overlap a bridge.
 */
#include <algorithm>

#include "race/racing.h"
#include "race/sim/race_math.h"
#include "race/sim/road_colors.h"

namespace {

using hmrace::SegmentFlag;
using hmrace::TrackPlane;

using hmrace::kHm2Brown;

constexpr uint32_t kBridgeRed = hmrace::ViewRgb(204, 34, 34);
// The drop on the right: bit 0x8000 of the right-hand object plane.
constexpr uint16_t kDropRight = 0x8000;
// The bottom row of the road scene, where the banks beside a bridge end.
constexpr int kSceneBottom = 85;

// The game's slope table: pairs (a, b); pair 0 is never used.
constexpr int kSlope[22][2] = {{0, 0},     {20, 10}, {35, 15}, {50, 30}, {80, 60},  {200, 100},
                               {200, 100}, {70, 0},  {45, 0},  {20, 0},  {-20, 50}, {-2000, 0},
                               {-2000, 0}, {8, 6},   {5, 4},   {3, 2},   {2, 2},    {1, 1},
                               {1, 0},     {0, 0},   {0, 0},   {0, 0}};

// How thick a bridge's lattice is drawn at each projected row.
constexpr int kBridgeThickness[hmrace::kProjectedRows] = {8, 6, 5, 4, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0};

}  // namespace

// Rows on a bridge get no banks. When the nearer row A is on a bridge, the bank is stretched down
// to kSceneBottom to meet it.
void Racing::DrawHm2HillSides(int r, bool hillAhead) {
  if (r < 1 || r >= hmrace::kProjectedRows) return;
  const RowProjection& A = rows[r - 1];
  const RowProjection& B = rows[r];
  const RowProjection* C = r >= 2 ? &rows[r - 2] : nullptr;
  if (Plane(TrackPlane::Flags, B.segment) & SegmentFlag::NarrowB) return;
  const bool nearBridge = (Plane(TrackPlane::Flags, A.segment) & SegmentFlag::NarrowB) != 0;
  const int turn = viewPlayer.heading - static_cast<int16_t>(Plane(TrackPlane::Curve, viewPlayer.segment));
  const int k = 15 - r;
  // For r from 1 to 14, k runs 1..14, so the indices used here stay within 1..21.
  const int P = kSlope[k + 1][0];
  const int Q = kSlope[k + 1][1];
  const int S = kSlope[k][0];
  const int T = kSlope[k][1];
  const int U = kSlope[k + 7][0];
  const uint32_t bank = DosRoadColor(Hm2PaletteColor(17, kHm2Brown), 14);

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const int sgn = left ? -1 : 1;
    const int edge = left ? 0 : 319;
    const int gA = left ? A.yLeftGround : A.yRightGround;
    const int gB = left ? B.yLeftGround : B.yRightGround;
    const int vA = left ? A.xLeftVerge : A.xRightVerge;
    const int vB = left ? B.xLeftVerge : B.xRightVerge;
    const int eA = left ? A.xLeft : A.xRight;
    const int cx = C ? (left ? C->xLeft : C->xRight) : 0;
    const int gC = C ? (left ? C->yLeftGround : C->yRightGround) : 0;
    // A side is skipped when the view has turned more than 99 units toward it against the
    // segment's curve, or when its ground meets the road at A.
    if ((left && turn < -99) || (!left && turn > 99) || gA == A.yRoad) continue;

    // With a hill ahead, only sides whose ground y at B is not below the road y are drawn, as
    // raised humps shaped by the slope pairs.
    if (hillAhead) {
      if (gB > B.yRoad) continue;
      if (nearBridge && C) {
        const int xs[6] = {cx, cx, eA, vA, vA + sgn * P, left ? U : 319 - U};
        const int ys[6] = {kSceneBottom, C->yRoad, A.yRoad, A.yRoad, A.yRoad, kSceneBottom};
        FillPolygon(xs, ys, 6, bank);
        if (gB < B.yRoad) {
          const int px[3] = {vA, vA + sgn * (P / 2), vA + sgn * P};
          const int py[3] = {A.yRoad, A.yRoad - Q, A.yRoad};
          FillPolygon(px, py, 3, bank);
        } else {
          const int sx[4] = {vA, vA + sgn * P, vB + sgn * P, vB};
          const int sy[4] = {A.yRoad, A.yRoad, B.yRoad, B.yRoad};
          FillPolygon(sx, sy, 4, bank);
        }
      }
      if (gB < B.yRoad) {
        const int xs[4] = {vA, vA + sgn * (P / 2), vB + sgn * (S / 2), vB};
        const int ys[4] = {A.yRoad, A.yRoad - Q, B.yRoad - T, B.yRoad};
        FillPolygon(xs, ys, 4, bank);
      }
      continue;
    }

    if (r >= 2 && nearBridge) {
      const int xs[6] = {edge, vA, eA, cx, cx, edge};
      const int ys[6] = {gA, A.yRoad, A.yRoad, C->yRoad, kSceneBottom, kSceneBottom};
      FillPolygon(xs, ys, 6, bank);
    } else if (A.xLeftVerge + 30 >= A.xRightVerge) {
      continue;  // the road is too narrow on screen
    }
    // Flat case: a quad from the screen edge at ground height to the verges of both rows.
    const int xs[4] = {edge, vA, vB, left ? 0 : 320};
    const int ys[4] = {gA, A.yRoad, B.yRoad, gB};
    FillPolygon(xs, ys, 4, bank);
    const bool vergeOnScreen = left ? vA > 0 : vA <= 318;
    // Footed means the ground meets the road at C; without C, it means the ground is above the
    // road at A.
    const bool footed = C ? gC == C->yRoad : gA < A.yRoad;
    if ((r == 1 || !nearBridge) && vergeOnScreen && footed) {
      const int fx[3] = {edge, vA, edge};
      const int fy[3] = {gA, A.yRoad, A.yRoad};
      FillPolygon(fx, fy, 3, bank);
    }
  }
}

// Two posts t wide outside x1 and x2 and a crossbar t high between them. Each box is clamped to x
// 0..319 and y 4..kSceneBottom.
void Racing::DrawBridgeGate(int x1, int x2, int top, int bottom, int t, uint32_t red) {
  hmrace::RaceCanvas& view = View();
  const auto box = [&](int xa, int ya, int xb, int yb) {
    const int x0 = std::max(0, std::min(xa, xb));
    const int x1b = std::min(319, std::max(xa, xb));
    const int y0 = std::max(4, std::min(ya, yb));
    const int y1 = std::min(kSceneBottom, std::max(ya, yb));
    hmrace::FillBox(view, x0, y0, x1b, y1, red);
  };
  box(x1 - t, top, x1, bottom);
  box(x2, top, x2 + t, bottom);
  box(x1 + 1, top, x2 - 1, top + t);
}

// The lattice between A and B is drawn only when A is on the bridge too. A closing gate goes at B
// when the segment after B is not a bridge; for the last row, that is B's segment plus one.
void Racing::DrawHm2Bridge(int r) {
  if (r < 1 || r >= hmrace::kProjectedRows) return;
  const RowProjection& A = rows[r - 1];
  const RowProjection& B = rows[r];
  if (!(Plane(TrackPlane::Flags, B.segment) & SegmentFlag::NarrowB)) return;
  const int t = kBridgeThickness[r];
  // The structure stands four eye heights above the road.
  const int topA = A.yRoad - 4 * (A.yRoad - A.yEye);
  const int topB = B.yRoad - 4 * (B.yRoad - B.yEye);
  const uint32_t red = DosRoadColor(Hm2PaletteColor(15, kBridgeRed), 10);

  if (Plane(TrackPlane::Flags, A.segment) & SegmentFlag::NarrowB) {
    DrawBridgeGate(A.xLeft, A.xRight, topA, A.yRoad, t, red);
    // Near the viewer the diagonals change direction from segment to segment, making an X lattice.
    const bool odd = (viewPlayer.segment + 14 - r) % 2 != 0;
    // Draws t + 1 parallel lines on each side, each k pixels outside the road edge; rows from 11
    // on have thickness 0 and get one line.
    for (int k = t + 1; k >= 1; --k) {
      for (int side = 0; side < 2; ++side) {
        const int ax = side == 0 ? A.xLeft - k : A.xRight + k;
        const int bx = side == 0 ? B.xLeft - k : B.xRight + k;
        // Beyond row 6 every segment uses the same diagonal.
        if (!odd || r > 6) {
          const int diagonal[4] = {ax, A.yRoad, bx, topB};
          hmrace::DrawLine(View(), diagonal, red, hmrace::kRaceViewClip);
        } else {
          const int diagonal[4] = {ax, topA, bx, B.yRoad};
          hmrace::DrawLine(View(), diagonal, red, hmrace::kRaceViewClip);
        }
        const int topChord[4] = {ax, topA, bx, topB};
        hmrace::DrawLine(View(), topChord, red, hmrace::kRaceViewClip);
        const int bottomChord[4] = {ax, A.yRoad, bx, B.yRoad};
        hmrace::DrawLine(View(), bottomChord, red, hmrace::kRaceViewClip);
      }
    }
  }
  const int next = r < hmrace::kProjectedRows - 1 ? rows[r + 1].segment : hmrace::ClampSegment(B.segment + 1);
  if (!(Plane(TrackPlane::Flags, next) & SegmentFlag::NarrowB))
    DrawBridgeGate(B.xLeft, B.xRight, topB, B.yRoad, t, red);
}

// Only segments with kDropRight set and no bridge get a wall. Segments an odd distance from
// dropStartSegment get a post at A that is 30 / (r + 1) wide: 15 at row 1 and 2 at row 14. The
// rail band between yEye and yHalf then joins B to A, and DOS art outlines post and rail in a
// colour derived from the rail colour.
void Racing::DrawHm2DropWall(int r) {
  if (r < 1 || r >= hmrace::kProjectedRows) return;
  const RowProjection& A = rows[r - 1];
  const RowProjection& B = rows[r];
  if (!(Plane(TrackPlane::RightObjects, B.segment) & kDropRight) ||
      (Plane(TrackPlane::Flags, B.segment) & SegmentFlag::NarrowB))
    return;
  const bool dos = DosArt();
  const uint32_t rail = DosRoadColor(Hm2PaletteColor(4, kHm2Brown), 5);
  const uint32_t railEdge = dos ? DosRoadColor(rail, 2) : rail;
  if ((dropStartSegment - B.segment) % 2 != 0) {
    const int h = 30 / (r + 1);
    const int x = A.xRightVerge;
    const int xs[4] = {x - h, x - h, x, x};
    const int ys[4] = {A.yHalf - 1, A.yRoad, A.yRoad, A.yHalf - 1};
    FillPolygon(xs, ys, 4, rail);
    if (dos) {
      const int leftEdge[4] = {x - h, A.yHalf - 1, x - h, A.yRoad};
      const int rightEdge[4] = {x, A.yHalf - 1, x, A.yRoad};
      hmrace::DrawLine(View(), leftEdge, railEdge, hmrace::kRaceViewClip);
      hmrace::DrawLine(View(), rightEdge, railEdge, hmrace::kRaceViewClip);
    }
  }
  const int xs[4] = {B.xRightVerge, B.xRightVerge, A.xRightVerge, A.xRightVerge};
  const int ys[4] = {B.yEye, B.yHalf, A.yHalf, A.yEye};
  FillPolygon(xs, ys, 4, rail);
  const int topLine[4] = {B.xRightVerge, B.yEye, A.xRightVerge, A.yEye};
  const int bottomLine[4] = {B.xRightVerge, B.yHalf, A.xRightVerge, A.yHalf};
  hmrace::DrawLine(View(), topLine, railEdge, hmrace::kRaceViewClip);
  hmrace::DrawLine(View(), bottomLine, railEdge, hmrace::kRaceViewClip);
}
