#pragma once

#include <SDL.h>

// A picture a scene draws. Only the surface holder exists so far.
class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(SDL_Surface* surface) : surface_(surface) {}
  ~Bitmap() { SDL_FreeSurface(surface_); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  SDL_Surface* GetSurface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};
