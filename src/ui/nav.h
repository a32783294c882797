#pragma once

#include <SDL.h>

#include <vector>

// Where the gamepad cursor goes next among clickable rectangles; pure arithmetic on 320x200
// coordinates.
namespace nav {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // Integer halves, as the cursor centres itself on a target.
  int CenterX() const { return x + w / 2; }
  int CenterY() const { return y + h / 2; }
};

// Search directions of FindInDirection.
enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

std::vector<Rect> ToNavRects(const std::vector<SDL_Rect>& rects);
// The rect whose centre is closest to (x, y); the earlier on a tie; -1 for an empty list.
int FindNearest(const std::vector<Rect>& rects, int x, int y);
// Among the rects whose centre lies strictly beyond (x, y) in dir, the one with the lowest
// distance along dir plus twice the sideways distance; the earlier on a tie; -1 when none lies that
// way or dir is not a Direction.
int FindInDirection(const std::vector<Rect>& rects, int x, int y, int dir);

}  // namespace nav
