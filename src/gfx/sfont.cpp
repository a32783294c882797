#include "gfx/sfont.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

Uint32 GetPixel(SDL_Surface* surface, int x, int y) {
  assert(x >= 0 && "X>=0");
  assert(x < surface->w && "X<Surface->w");
  const int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3: {
      const SDL_PixelFormat* f = surface->format;
      return SDL_MapRGB(f, p[f->Rshift / 8], p[f->Gshift / 8], p[f->Bshift / 8]);
    }
    case 4:
      return *reinterpret_cast<const Uint32*>(p);
    default:
      return 0xFFFFFFFF;
  }
}

// One byte of text as the font draws it: the part of the sheet and where it lands relative to the pen.
struct Glyph {
  bool draw = false;
  SDL_Rect src{0, 0, 0, 0};
  int dstOffset = 0;
  int advance = 0;
};

// Width of the first glyph's cell ('!'), the advance of every byte without a glyph.
int MissingAdvance(const SFont_Font* font) {
  return font->BoundsCount > 2 ? font->Bounds[2] - font->Bounds[1] : 0;
}

Glyph Lookup(const SFont_Font* font, char ch) {
  Glyph g;
  const int c = static_cast<signed char>(ch);
  if (c == ' ') {
    g.advance = font->SpaceWidth;
    return g;
  }
  const int i = 2 * (c - 33) + 1;
  // A glyph needs its own run and the next one; past the runs the sheet marked, it is missing.
  if (i < 0 || i > font->MaxX || i + 2 >= font->BoundsCount) {
    g.advance = MissingAdvance(font);
    return g;
  }
  const int* b = font->Bounds;
  g.draw = true;
  g.src.x = (b[i] + b[i - 1]) / 2;
  g.src.y = 1;
  g.src.w = (b[i + 2] + b[i + 1]) / 2 - g.src.x;
  g.src.h = font->Surface->h - 1;
  g.dstOffset = -(b[i] - g.src.x);
  g.advance = b[i + 1] - b[i];
  return g;
}

}  // namespace

SFont_Font* SFont_InitFont(SDL_Surface* sheet) {
  if (!sheet) return nullptr;
  auto* font = static_cast<SFont_Font*>(calloc(1, sizeof(SFont_Font)));
  if (!font) return nullptr;
  font->SpaceWidth = 5;
  font->Surface = sheet;
  if (SDL_MUSTLOCK(sheet)) SDL_LockSurface(sheet);
  const Uint32 magenta = SDL_MapRGB(sheet->format, 255, 0, 255);
  int n = 0;
  int x = 0;
  while (x < sheet->w && sheet->h > 0) {
    if (GetPixel(sheet, x, 0) == magenta) {
      // A sheet with more runs than the table holds keeps the first ones.
      if (n + 2 > 2 * kSFontMaxRuns) break;
      font->Bounds[n++] = x;
      while (x < sheet->w && GetPixel(sheet, x, 0) == magenta) ++x;
      font->Bounds[n++] = x;
    } else {
      ++x;
    }
  }
  font->BoundsCount = n;
  font->MaxX = sheet->w - 1;
  if (SDL_MUSTLOCK(sheet)) SDL_UnlockSurface(sheet);
  SDL_SetColorKey(sheet, SDL_FALSE, 0);
  return font;
}

void SFont_FreeFont(SFont_Font* font) {
  if (!font) return;
  SDL_FreeSurface(font->Surface);
  free(font);
}

void SFont_Write(SDL_Surface* dst, const SFont_Font* font, int x, int y, const char* text) {
  if (!dst || !font || !font->Surface || !text) return;
  int pen = x;
  for (const char* c = text; *c != '\0' && pen <= dst->w; ++c) {
    const Glyph g = Lookup(font, *c);
    if (g.draw) {
      SDL_Rect src = g.src;
      SDL_Rect to{pen + g.dstOffset, y, g.src.w, g.src.h};
      SDL_BlitSurface(font->Surface, &src, dst, &to);
    }
    pen += g.advance;
  }
}

int SFont_TextWidth(const SFont_Font* font, const char* text) {
  if (!font || !font->Surface || !text) return 0;
  int width = 0;
  for (const char* c = text; *c != '\0'; ++c) width += Lookup(font, *c).advance;
  return width;
}

int SFont_TextHeight(const SFont_Font* font) {
  if (!font || !font->Surface) return 0;
  return font->Surface->h - 1;
}

void SFont_WriteCenter(SDL_Surface* dst, const SFont_Font* font, int y, const char* text) {
  if (!dst) return;
  SFont_Write(dst, font, dst->w / 2 - SFont_TextWidth(font, text) / 2, y, text);
}

SFont_Font* SFont_InitFontDirect(const uint8_t* pixels, int stride, const int* srcX, const int* srcWidth,
                                 const int* cellWidth, int firstChar, int count, int height, uint8_t r,
                                 uint8_t g, uint8_t b) {
  if (!pixels || !srcX || !srcWidth || !cellWidth || count <= 0 || height <= 0 || firstChar <= 32) {
    return nullptr;
  }
  // The marker row holds one run per glyph plus the closing one.
  if (count + 1 > kSFontMaxRuns) return nullptr;
  long width = 1;
  for (int k = 0; k < count; ++k) {
    if (cellWidth[k] < 0 || srcWidth[k] < 0 || srcX[k] < 0) return nullptr;
    width += cellWidth[k] + 1;
    if (width > 65536) return nullptr;
  }
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), height + 1, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!sheet) return nullptr;
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
  SDL_LockSurface(sheet);
  const Uint32 marker = SDL_MapRGBA(sheet->format, 255, 0, 255, 255);
  const Uint32 ink = SDL_MapRGBA(sheet->format, r, g, b, 255);
  const Uint32 clear = SDL_MapRGBA(sheet->format, 0, 0, 0, 0);
  auto put = [sheet](int px, int py, Uint32 v) {
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + py * sheet->pitch)[px] = v;
  };
  int x = 0;
  int markers[kSFontMaxRuns];
  for (int k = 0; k < count; ++k) {
    markers[k] = x;
    put(x, 0, marker);
    for (int j = 0; j < height; ++j) {
      for (int m = 0; m < srcWidth[k] && x + 1 + m < sheet->w; ++m) {
        put(x + 1 + m, j + 1, pixels[static_cast<long>(j) * stride + srcX[k] + m] ? ink : clear);
      }
    }
    x += cellWidth[k] + 1;
  }
  markers[count] = x;
  put(x, 0, marker);
  SDL_UnlockSurface(sheet);
  SFont_Font* font = SFont_InitFont(sheet);
  if (!font) {
    SDL_FreeSurface(sheet);
    return nullptr;
  }
  // The cells are known: a glyph of width 0 puts two markers side by side, which the scan would read
  // as one run and so shift every later glyph.
  for (int k = 0; k <= count; ++k) {
    font->Bounds[2 * k] = markers[k];
    font->Bounds[2 * k + 1] = markers[k] + 1;
  }
  font->BoundsCount = 2 * (count + 1);
  return font;
}

std::string SFont_ReplaceMissing(const SFont_Font* font, const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      const bool shown = byte == ' ' || (font && font->Surface && Lookup(font, utf8[i]).draw);
      out += shown ? utf8[i] : '?';
      ++i;
      continue;
    }
    // A lead byte and the continuation bytes (10xxxxxx) it announces make one character; so does a
    // sequence cut short, and a byte that leads nothing stands alone.
    const size_t length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
    size_t n = 1;
    while (n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) >> 6) == 0x2) ++n;
    out += '?';
    i += n;
  }
  return out;
}

void SFont_PrintCharWidths(const SFont_Font* font) {
  for (char c = '!'; c <= '~'; ++c) {
    const char text[2] = {c, '\0'};
    std::printf("%c %d\n", c, SFont_TextWidth(font, text));
  }
}
