#pragma once

#include <SDL.h>

#include "gfx/bitmap.h"

// Stand-in: gives the bitmap a transparent 10 x 12 picture (10 x 9 in the second game) at the place
// where the garage shows its paint can, (233, 166) or (208, 174); the can's pattern in the paint's
// shades is not drawn.
inline void CreatePaintCanSurface(Bitmap* bitmap, int paint, bool secondGame) {
  (void)paint;
  if (!bitmap) return;
  const int rows = secondGame ? 9 : 12;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 10, rows, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!surface) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to create paintcan surface");
    return;
  }
  SDL_FillRect(surface, nullptr, 0);
  bitmap->SetSurface(surface);
  bitmap->SetSize(10, rows);
  bitmap->SetSourceRect({0, 0, 10, rows});
  if (secondGame) {
    bitmap->SetPosition(208, 174);
  } else {
    bitmap->SetPosition(233, 166);
  }
}
