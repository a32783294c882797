#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// Proportional bitmap fonts: one glyph sheet whose top row marks each glyph with a run of magenta
// pixels. Glyphs stand in order from '!' (33); the space has none. Text colour comes from the sheet's
// colour modulation, which callers set before writing and reset to white afterwards.
//
// Every function accepts a null font: nothing is drawn and every width is 0.

// Most marker runs a font records; a sheet with more keeps the first ones.
constexpr int kSFontMaxRuns = 256;

struct SFont_Font {
  SDL_Surface* Surface;
  // Entry 2k: first x of marker run k; entry 2k+1: the x just past it. Unwritten entries are 0.
  int Bounds[2 * kSFontMaxRuns];
  // Sheet width minus 1: the upper bound of a glyph index.
  int MaxX;
  int SpaceWidth;
  // Number of Bounds entries the scan wrote (twice the runs found).
  int BoundsCount;
};

// Takes ownership of the sheet; NULL when the sheet is NULL.
SFont_Font* SFont_InitFont(SDL_Surface* sheet);
// Frees the sheet and the record; NULL is allowed.
void SFont_FreeFont(SFont_Font* font);
// Blits text with its left edge at x and its top at y; stops at the first byte past the right edge.
void SFont_Write(SDL_Surface* dst, const SFont_Font* font, int x, int y, const char* text);
// Pixels SFont_Write would advance; 0 for NULL text or font.
int SFont_TextWidth(const SFont_Font* font, const char* text);
// Sheet height minus the marker row; 0 without a font.
int SFont_TextHeight(const SFont_Font* font);
// SFont_Write at x = dst width / 2 - text width / 2.
void SFont_WriteCenter(SDL_Surface* dst, const SFont_Font* font, int y, const char* text);
// Builds a white-on-transparent sheet (ink r, g, b) from one-byte-per-pixel glyph rows: glyph k is
// character 33 + k, srcWidth[k] columns from column srcX[k], advancing by cellWidth[k]. NULL on bad
// arguments or failure.
SFont_Font* SFont_InitFontDirect(const uint8_t* pixels, int stride, const int* srcX, const int* srcWidth,
                                 const int* cellWidth, int firstChar, int count, int height, uint8_t r,
                                 uint8_t g, uint8_t b);
// The UTF-8 text with each character the font has no glyph for as one '?': every character beyond
// ASCII, the control characters, those past the glyphs the sheet marks, and each byte that is no part
// of a well-formed UTF-8 sequence. The space stays. With a null font every character but the space
// is missing.
std::string SFont_ReplaceMissing(const SFont_Font* font, const std::string& utf8);
// Debug aid: "%c %d\n" for each character '!' to '~' on standard output.
void SFont_PrintCharWidths(const SFont_Font* font);
