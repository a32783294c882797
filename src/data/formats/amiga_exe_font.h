#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's 8-pixel 1-bit text font inside the Amiga executable, laid out as an AmigaOS text
// font: character data (8 rows of 52 bytes), a location table (u16 first column, u16 width per
// character from 32 on) and a spacing table (s16 advance per character from 32 on), all big-endian.
// The second game's executable holds it 77212 bytes further on.

constexpr size_t kAmigaFontDataOffset = 169376;
constexpr size_t kAmigaFontLocationOffset = 169792;
constexpr size_t kAmigaFontSpacingOffset = 170160;
constexpr size_t kAmigaFontEnd = 170342;
constexpr size_t kHm2AmigaFontShift = 77212;
constexpr int kAmigaFontStride = 416;  // pixels a row
constexpr int kAmigaFontRows = 8;
constexpr int kAmigaFontGlyphs = 90;  // '!' to 'z'

// The glyphs unpacked to one byte per pixel, with where each lies in the rows and how far it advances.
struct AmigaExeFontGlyphs {
  std::vector<uint8_t> pixels;  // kAmigaFontRows rows of kAmigaFontStride bytes, 1 for ink
  std::vector<int> srcX;        // per glyph, '!' first
  std::vector<int> srcWidth;
  std::vector<int> cellWidth;
};

// Where the font ends in the executable of the game (0 or 1): the size it must at least have.
size_t AmigaExeFontNeed(bool secondGame);

// Reads the font; false when the executable is shorter than AmigaExeFontNeed. A location beyond the
// 416 columns is cut to the columns that exist and a negative advance counts as 0, so damaged tables
// give a damaged font, never a read outside the glyph rows.
bool ReadAmigaExeFont(const std::vector<uint8_t>& exe, bool secondGame, AmigaExeFontGlyphs* out);
