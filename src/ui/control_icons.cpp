/*
 * Builds on-screen help icons: the two icon sheets are generated as PNG bytes, decoded once into
 * surfaces held in a function-local static, and cut cell by cell into a new strip surface that is
 * then recoloured by brightness. MakeIconStrip reaches the sheets through GetIconSheet for each
 * cell and calls RecolorStrip only after every blit. Decoding is attempted once per run; a failure
 * is logged and the null sheet stays.
 */
#include "ui/control_icons.h"

#include <memory>
#include <vector>

#include "gfx/bitmap.h"
#include "ui/control_icon_sheets.h"

namespace {

constexpr int kCell = 16;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

struct Sheets {
  bool tried = false;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> keyboard;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> controller;
};

// A function-local static, so the sheets are built on first use and released by SurfaceDeleter
// when the static is destroyed.
Sheets& LoadedSheets() {
  static Sheets sheets;
  return sheets;
}

SDL_Surface* Decode(int sheet) {
  const std::vector<unsigned char> png = ControlIconSheetPng(sheet);
  return png.empty() ? nullptr : LoadImageFromMemory(png.data(), png.size());
}

// Unpacks red from bits 0-7, green 8-15 and blue 16-23 and forces full alpha; for example
// 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
void SetPixelColor(SDL_Surface* s, Uint32* pixel, Uint32 packed) {
  *pixel = SDL_MapRGBA(s->format, static_cast<Uint8>(packed & 0xff), static_cast<Uint8>((packed >> 8) & 0xff),
                       static_cast<Uint8>((packed >> 16) & 0xff), 255);
}

}  // namespace

SDL_Surface* GetIconSheet(int sheet) {
  Sheets& s = LoadedSheets();
  // tried is set before decoding, so a failed decode is not retried on every call.
  if (!s.tried) {
    s.tried = true;
    s.keyboard.reset(Decode(0));
    s.controller.reset(Decode(1));
    if (!s.keyboard || !s.controller) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "control_icons: failed to decode an icon sheet");
    }
  }
  // Any non-zero argument, 2 included, selects the controller sheet.
  return sheet != 0 ? s.controller.get() : s.keyboard.get();
}

SDL_Rect CellRect(int index) {
  return SDL_Rect{kCell * (index % 12), kCell * (index / 12), kCell, kCell};
}

SDL_Surface* MakeIconStrip(const std::vector<icons::Cell>& cells, Uint32 lightColor, Uint32 darkColor) {
  if (cells.empty()) return nullptr;
  const int width = kCell * static_cast<int>(cells.size());
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, width, kCell, 32, SDL_PIXELFORMAT_RGBA32);
  if (!strip) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "control_icons: could not make a %dx%d strip: %s", width, kCell,
                SDL_GetError());
    return nullptr;
  }
  // The strip starts fully transparent, so cells that are skipped stay empty gaps, and
  // RecolorStrip leaves them alone.
  SDL_FillRect(strip, nullptr, SDL_MapRGBA(strip->format, 0, 0, 0, 0));
  int drawn = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const icons::Cell& cell = cells[i];
    if (cell.index < 0) continue;
    SDL_Surface* sheet = GetIconSheet(cell.sheet);
    if (!sheet) continue;
    SDL_Rect from = CellRect(cell.index);
    // Example: on the 192x112 keyboard sheet, index 84 gives y = 112, and 112 + 16 > 112, so the
    // cell is skipped with a warning.
    if (from.x + from.w > sheet->w || from.y + from.h > sheet->h) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "control_icons: cell %d is off the sheet", cell.index);
      continue;
    }
    // Copied unchanged, alpha included.
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    SDL_Rect to{kCell * static_cast<int>(i), 0, kCell, kCell};
    if (SDL_BlitSurface(sheet, &from, strip, &to) == 0) ++drawn;
  }
  if (drawn == 0) {
    SDL_FreeSurface(strip);
    return nullptr;
  }
  RecolorStrip(strip, lightColor, darkColor);
  return strip;
}

void RecolorStrip(SDL_Surface* strip, Uint32 lightColor, Uint32 darkColor) {
  // The row walk reads each pixel as a Uint32, so only 4-byte formats are handled.
  if (!strip || strip->format->BytesPerPixel != 4) return;
  if (SDL_MUSTLOCK(strip) && SDL_LockSurface(strip) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "control_icons: could not lock a strip: %s", SDL_GetError());
    return;
  }
  for (int y = 0; y < strip->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(strip->pixels) + y * strip->pitch);
    for (int x = 0; x < strip->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], strip->format, &r, &g, &b, &a);
      // Transparent pixels keep their value; white cap pixels (red 255) take lightColor and the
      // black outline and labels (red 0) take darkColor.
      if (a == 0) continue;
      SetPixelColor(strip, &row[x], r >= 128 ? lightColor : darkColor);
    }
  }
  if (SDL_MUSTLOCK(strip)) SDL_UnlockSurface(strip);
}
