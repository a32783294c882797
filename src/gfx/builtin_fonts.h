#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/sfont.h"

// The two fonts the program carries itself, as PNG pictures in the glyph-sheet layout (magenta
// marker runs along the top row, 94 glyphs for '!' to '~'):
//   debug      564 x 8,  glyph pitch 6  (2-pixel markers, 4-pixel glyphs, 7 rows)
//   newspaper  940 x 17, glyph pitch 10 (2-pixel markers, 8-pixel glyphs, 16 rows)
// The last glyph of each sheet has no closing marker, so '~' draws as a missing glyph.
enum class BuiltinFont { Debug, Newspaper };

// The picture encoded as PNG bytes; empty only if encoding fails.
std::vector<unsigned char> BuiltinFontPng(BuiltinFont font);

// The 5x7 glyph behind both fonts: seven rows, bit 4 the leftmost column. Characters outside '!'..'~'
// give nullptr.
const uint8_t* BuiltinGlyphRows(char c);

// A proportional white font for '!' to '~' from five-column glyph bitmaps (bit 4 the leftmost column):
// glyphRows(c) gives inkRows rows for character c (nullptr = blank). Each glyph keeps only its inked
// columns and advances by one more, so text reads as tightly as the game's own fonts; the sheet is
// height rows high. NULL on failure.
SFont_Font* MakeProportionalFont(const std::function<const uint8_t*(char)>& glyphRows, int inkRows,
                                 int height);
