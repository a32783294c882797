/*
 * Draws into a borrowed RaceCanvas without allocating. FillSpan is the one clipped row writer, and
 * FillBox, FillCanvas and FillPolygon all end in it. DrawLine plots single points through
 * RaceCanvas::Put. Clipping happens in layers: the caller's view rectangle first, then the canvas
 * bounds and clipRow inside the writers.
 */
#include "race/sim/race_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace hmrace {
namespace {

// Crossings past the eighth on a row are not collected, and the stack array is sized to match.
constexpr int kMaxCrossings = 8;
// A longer line is cut off after this many points, even where the rest lies inside clip.
constexpr int kMaxLinePoints = 800;

}  // namespace

void FillSpan(RaceCanvas& canvas, int y, int x0, int x1, uint32_t colour) {
  // A null canvas or a row outside the canvas or below clipRow writes nothing, before any column
  // work is done.
  if (canvas.pixels == nullptr || y < 0 || y >= canvas.height || y > canvas.clipRow) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, canvas.width - 1);
  // A span lying wholly off one side ends up reversed after cutting: for example, -10..-2 becomes
  // 0..-2 and is skipped.
  if (x0 > x1) return;
  std::fill_n(canvas.pixels + y * canvas.stride + x0, x1 - x0 + 1, colour);
}

void FillBox(RaceCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t colour) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, canvas.height - 1);
  // Only the rows are cut here; FillSpan cuts each row's columns.
  for (int y = y0; y <= y1; ++y) FillSpan(canvas, y, x0, x1, colour);
}

void FillCanvas(RaceCanvas& canvas, uint32_t colour) {
  FillBox(canvas, 0, 0, canvas.width - 1, canvas.height - 1, colour);
}

void FillPolygon(RaceCanvas& canvas, const int* xs, const int* ys, int n, uint32_t colour,
                 const ViewRect& clip) {
  if (n <= 0) return;
  int yMin = *std::min_element(ys, ys + n);
  int yMax = *std::max_element(ys, ys + n);
  yMin = std::max(yMin, clip.y);
  yMax = std::min(yMax, clip.y + clip.h - 1);
  // Rows outside the canvas are never written; skipping them keeps a wild vertex from costing time.
  yMin = std::max(yMin, 0);
  yMax = std::min(yMax, canvas.height - 1);
  const int left = clip.x;
  const int right = clip.x + clip.w - 1;
  for (int y = yMin; y <= yMax; ++y) {
    int64_t crossings[kMaxCrossings];
    int count = 0;
    for (int i = 0; i < n && count < kMaxCrossings; ++i) {
      const int j = (i + 1) % n;
      // The half-open test counts an edge only when exactly one end lies at or above y. An edge
      // from y=2 to y=6 crosses rows 2..5, not row 6, and horizontal edges never count.
      if ((ys[i] <= y) == (ys[j] <= y)) continue;
      // The arithmetic is 64-bit so that wild coordinates cannot overflow, and the division
      // truncates toward zero. The ys differ here, so the divisor is never 0. For example, the
      // edge (0,0)-(10,4) at y=2 gives 0 + 2*10/4 = 5.
      crossings[count++] = xs[i] + int64_t{y - ys[i]} * (int64_t{xs[j]} - xs[i]) / (int64_t{ys[j]} - ys[i]);
    }
    // Sorting pairs the crossings left to right, so the spans run from 0 to 1, from 2 to 3, and so
    // on; an odd last crossing stays unpaired.
    std::sort(crossings, crossings + count);
    for (int k = 0; k + 1 < count; k += 2) {
      // Clamping to the clip columns before narrowing guarantees that the cast values fit in int.
      const int64_t from = std::max<int64_t>(left, crossings[k]);
      const int64_t to = std::min<int64_t>(right, crossings[k + 1]);
      if (from <= to) FillSpan(canvas, y, static_cast<int>(from), static_cast<int>(to), colour);
    }
  }
}

void DrawLine(RaceCanvas& canvas, const int* line, uint32_t colour, const ViewRect& clip) {
  int x = line[0];
  int y = line[1];
  const int x2 = line[2];
  const int y2 = line[3];
  const int dx = std::abs(x2 - x);
  // dy is kept negative so that err = dx + dy drives every octant with one loop.
  const int dy = -std::abs(y2 - y);
  const int sx = x < x2 ? 1 : -1;
  const int sy = y < y2 ? 1 : -1;
  int err = dx + dy;
  for (int points = 0; points < kMaxLinePoints; ++points) {
    // The clip test comes first, and Put then repeats the canvas and clipRow checks.
    if (x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h) canvas.Put(x, y, colour);
    // The endpoint is plotted before this break, so both ends of the line are drawn.
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    // Both branches can fire in the same step, which moves the point diagonally.
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace hmrace
