/*
 * Converts SDL rectangles and picks, among candidate rectangles, the one the cursor should jump to
 * next: either the nearest one, or the best one in a D-pad direction. Both searches compare only
 * rectangle centres, in 64-bit arithmetic. Each returns an index into the list it was given, so
 * callers keep their own parallel list of targets.
 */
#include "ui/nav.h"

#include <cstdint>
#include <cstdlib>

namespace nav {

std::vector<Rect> ToNavRects(const std::vector<SDL_Rect>& rects) {
  std::vector<Rect> out;
  out.reserve(rects.size());
  for (const SDL_Rect& r : rects) out.push_back(Rect{r.x, r.y, r.w, r.h});
  return out;
}

int FindNearest(const std::vector<Rect>& rects, int x, int y) {
  int best = -1;
  // Not read until best is set, because the first rect is taken whatever its distance.
  int64_t bestDistance = 0;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    const int64_t dx = static_cast<int64_t>(rects[i].CenterX()) - x;
    const int64_t dy = static_cast<int64_t>(rects[i].CenterY()) - y;
    // The squared distance is enough for comparing, so no square root is taken; it is held in 64
    // bits so that squares of screen-sized offsets stay exact.
    const int64_t d = dx * dx + dy * dy;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int FindInDirection(const std::vector<Rect>& rects, int x, int y, int dir) {
  int best = -1;
  int64_t bestScore = 0;
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    const int64_t dx = static_cast<int64_t>(rects[i].CenterX()) - x;
    const int64_t dy = static_cast<int64_t>(rects[i].CenterY()) - y;
    int64_t primary = 0;
    int64_t cross = 0;
    switch (dir) {
      case kUp:
        primary = -dy;
        cross = std::llabs(dx);
        break;
      case kDown:
        primary = dy;
        cross = std::llabs(dx);
        break;
      case kLeft:
        primary = -dx;
        cross = std::llabs(dy);
        break;
      case kRight:
        primary = dx;
        cross = std::llabs(dy);
        break;
      default:
        break;
    }
    // Targets level with the cursor or behind it are skipped. An unknown dir leaves primary at 0,
    // so every rect is skipped and the result is -1. Example: cursor (100,100), kRight, centres
    // (130,100) scoring 30 and (110,120) scoring 10+40=50, so the first one wins.
    if (primary <= 0) continue;
    // Sideways offset counts double, so a target roughly in line beats a nearer one off to the side.
    const int64_t score = primary + 2 * cross;
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace nav
