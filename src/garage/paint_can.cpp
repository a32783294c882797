/*
 * Paints a 10-pixel-wide paint can from a character pattern, filling each digit with that shade of
 * the paint's ramp and leaving dots transparent. Each ramp entry holds a 4-bit red, green and
 * blue; multiplying each by 17 stretches 0..15 to 0..255, so 0xF80 gives (255, 136, 0). The
 * finished surface goes to the bitmap, which is then placed at the spot for that game's garage
 * picture.
 */
#include "garage/paint_can.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "career/paint_ramps.h"
#include "gfx/bitmap.h"

namespace {

constexpr int kCanWidth = 10;

// '.' transparent, a digit d shade d of the paint's ramp.
const char* const kFirstGameCan[] = {
    "..000.00..", "...0...0..", ".22222222.", "2222200022", "22.2220002", "22.2220002",
    "22.2220002", "22.2220002", "22.2220002", "..2.......", "22.2220002", ".22200002.",
};
const char* const kSecondGameCan[] = {
    ".......00.", "000..00020", "00..000020", "00..000020", "0..00002.0",
    "00......20", "00.0002220", ".00022200.", "...0000...",
};

}  // namespace

void CreatePaintCanSurface(Bitmap* bitmap, int paint, bool secondGame) {
  if (!bitmap) return;
  const char* const* rows = secondGame ? kSecondGameCan : kFirstGameCan;
  const int height = secondGame ? 9 : 12;
  const std::vector<uint16_t> ramp = GetPaintRamp(paint);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCanWidth, height, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!s) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to create paintcan surface");
    return;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < height; ++y) {
    // Rows are found through the pitch, since a surface row may be wider than 10 pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kCanWidth; ++x) {
      const char c = rows[y][x];
      const size_t shade = static_cast<size_t>(c - '0');
      // A dot minus '0' turns into a huge size_t, so the bounds check also covers it, and a shade
      // past the ramp's end becomes transparent too.
      if (c == '.' || shade >= ramp.size()) {
        row[x] = SDL_MapRGBA(s->format, 0, 0, 0, 0);
        continue;
      }
      const uint16_t v = ramp[shade];
      row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(((v >> 8) & 15) * 17),
                           static_cast<Uint8>(((v >> 4) & 15) * 17), static_cast<Uint8>((v & 15) * 17), 255);
    }
  }
  SDL_UnlockSurface(s);
  bitmap->SetSurface(s);
  bitmap->SetSize(kCanWidth, height);
  bitmap->SetSourceRect(SDL_Rect{0, 0, kCanWidth, height});
  if (secondGame) {
    bitmap->SetPosition(208, 174);
  } else {
    bitmap->SetPosition(233, 166);
  }
}
