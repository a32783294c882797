#pragma once

// Which frame of a picture the test's screen shows at a place, pixel by pixel: what tells a figure's
// frames apart on screen, where the picture's clear pixels let the scene show through.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/sdl_globals.h"

namespace framecheck {

inline SDL_Color ColorAt(const SDL_Surface* s, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  SDL_Color c{};
  SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// How many pixels of `frame` of the picture (32 bits a pixel) the screen shows otherwise with the
// frame's corner at `at`, for a figure that passes behind a foreground: where one of the screen
// rectangles `front` stands, the screen must show `frontPicture` (its corner at `frontAt`) in place of
// the figure. Elsewhere the frame's clear pixels and those off the screen are not counted, and a frame
// reaching outside the picture counts what lies outside.
inline int MismatchesBehind(SDL_Surface* screen, const SDL_Surface* picture, const SDL_Rect& frame,
                            SDL_Point at, const SDL_Surface* frontPicture, SDL_Point frontAt,
                            const std::vector<SDL_Rect>& front) {
  if (gRenderer) SDL_RenderFlush(gRenderer);
  int n = 0;
  for (int y = 0; y < frame.h; ++y) {
    for (int x = 0; x < frame.w; ++x) {
      const SDL_Point s{at.x + x, at.y + y};
      if (s.x < 0 || s.y < 0 || s.x >= screen->w || s.y >= screen->h) continue;
      bool hidden = false;
      for (const SDL_Rect& r : front) hidden = hidden || SDL_PointInRect(&s, &r);
      const SDL_Surface* source = hidden ? frontPicture : picture;
      const int px = hidden ? s.x - frontAt.x : frame.x + x;
      const int py = hidden ? s.y - frontAt.y : frame.y + y;
      if (!source || px < 0 || py < 0 || px >= source->w || py >= source->h) {
        ++n;
        continue;
      }
      const SDL_Color want = ColorAt(source, px, py);
      if (want.a == 0 && !hidden) continue;
      const SDL_Color got = ColorAt(screen, s.x, s.y);
      n += want.r != got.r || want.g != got.g || want.b != got.b ? 1 : 0;
    }
  }
  return n;
}

// How many pixels of `frame` of the picture the screen shows otherwise with the frame's corner at `at`.
inline int Mismatches(SDL_Surface* screen, const SDL_Surface* picture, const SDL_Rect& frame, SDL_Point at) {
  return MismatchesBehind(screen, picture, frame, at, nullptr, {0, 0}, {});
}

// The index of the frame that the screen shows at `at`: the one with the fewest differing pixels,
// the first of them on a tie.
inline int ShownFrame(SDL_Surface* screen, const SDL_Surface* picture, const std::vector<SDL_Rect>& frames,
                      SDL_Point at) {
  int best = -1;
  int fewest = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    const int n = Mismatches(screen, picture, frames[k], at);
    if (best < 0 || n < fewest) {
      best = static_cast<int>(k);
      fewest = n;
    }
  }
  return best;
}

}  // namespace framecheck
