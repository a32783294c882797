/*
 * Paints a car's shadow into its own width x 4 RGBA surface: the constructor only allocates, and
 * each Draw refills it opaque black, cuts the ends transparent, refreshes the texture and draws.
 */
#include "car/car_shadow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

CarShadow::CarShadow(int width) : width_(std::max(width, 0)) {
  surface_ = SDL_CreateRGBSurface(0, width_, 4, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  if (!surface_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "CarShadow: could not create surface: %s", SDL_GetError());
    return;
  }
  rect_ = {0, 0, width_, 4};
}

void CarShadow::Draw() {
  if (!surface_ || width_ < 1) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
  const Uint32 clear = SDL_MapRGBA(surface_->format, 0, 0, 0, 0);
  // Rows 0 and 2 lose three pixels at each end, row 3 six: the bar's rounded ends.
  const auto clearEnds = [&](int row, int n) {
    // Clamping keeps narrow bars in range: at width 4, row 3 clears x 0..3 from both sides,
    // leaving the row empty.
    const int left = std::min(n, width_);
    SDL_Rect r{0, row, left, 1};
    SDL_FillRect(surface_, &r, clear);
    r = {std::max(0, width_ - n), row, left, 1};
    SDL_FillRect(surface_, &r, clear);
  };
  clearEnds(0, 3);
  clearEnds(2, 3);
  clearEnds(3, 6);
  UpdateTexture();
  Bitmap::Draw();
}
