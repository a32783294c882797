/*
 * Paints the window icon pixel by pixel as discs around the centre, each later test painting over
 * earlier ones, then encodes it as PNG with lodepng; an encoding failure returns an empty vector.
 */
#include "main/app_icon.h"

#include <lodepng.h>

#include <cmath>

std::vector<uint8_t> MakeAppIconPng() {
  constexpr unsigned kSize = 512;
  std::vector<uint8_t> rgb(kSize * kSize * 3);
  const double c = (kSize - 1) / 2.0;
  for (unsigned y = 0; y < kSize; ++y) {
    for (unsigned x = 0; x < kSize; ++x) {
      const double dx = x - c, dy = y - c;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx);
      uint8_t* p = &rgb[(y * kSize + x) * 3];
      // Night-blue background, a black tyre, a chrome rim with five spokes and a red hub.
      uint8_t R = 16, G = 24, B = 64;
      if (r < 240) R = G = B = 20;
      if (r < 170) R = G = B = 190;
      // |sin(2.5a)| nears zero every 72 degrees, so five narrow chrome spokes survive between
      // darkened sectors.
      if (r < 150 && std::fabs(std::sin(a * 2.5)) > 0.35) R = G = B = 60;
      if (r < 50) {
        R = 200;
        G = 30;
        B = 30;
      }
      p[0] = R;
      p[1] = G;
      p[2] = B;
    }
  }
  std::vector<uint8_t> png;
  if (lodepng::encode(png, rgb, kSize, kSize, LCT_RGB, 8) != 0) png.clear();
  return png;
}
