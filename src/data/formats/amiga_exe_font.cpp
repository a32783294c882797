/*
 * Unpacks the executable's 1-bit text font into one byte per pixel and builds per-glyph tables.
 * AmigaExeFontNeed gives the smallest executable that holds the font. ReadAmigaExeFont checks that
 * size, then reads the bit rows, the location table and the spacing table, all moved by the same
 * second-game shift.
 */
#include "data/formats/amiga_exe_font.h"

#include <algorithm>

#include "data/formats/byte_reader.h"

size_t AmigaExeFontNeed(bool secondGame) {
  return kAmigaFontEnd + (secondGame ? kHm2AmigaFontShift : 0);
}

bool ReadAmigaExeFont(const std::vector<uint8_t>& exe, bool secondGame, AmigaExeFontGlyphs* out) {
  if (exe.size() < AmigaExeFontNeed(secondGame)) return false;
  const size_t shift = secondGame ? kHm2AmigaFontShift : 0;
  AmigaExeFontGlyphs g;
  g.pixels.assign(size_t{kAmigaFontRows} * kAmigaFontStride, 0);
  for (int row = 0; row < kAmigaFontRows; ++row) {
    for (int col = 0; col < kAmigaFontStride; ++col) {
      // Rows are 416 / 8 = 52 bytes and the leftmost pixel is the top bit. For example, row 2,
      // column 13 reads byte 2 * 52 + 13 / 8 = 105 past the data start, at bit 7 - 5 = 2.
      const uint8_t byte = exe[kAmigaFontDataOffset + shift + size_t(row) * (kAmigaFontStride / 8) + col / 8];
      g.pixels[size_t(row) * kAmigaFontStride + col] = (byte >> (7 - col % 8)) & 1;
    }
  }
  for (int j = 0; j < kAmigaFontGlyphs; ++j) {
    // Table entry 0 is the space, which the font does not draw.
    const size_t loc = kAmigaFontLocationOffset + shift + 4 * size_t(j + 1);
    const int x = std::min<int>(ReadU16BEAt(exe, loc), kAmigaFontStride);
    // The width is capped at 416 - x, so x + w never passes the row end; a start of 416 or more
    // gives x = 416 and width 0.
    const int w = std::min<int>(ReadU16BEAt(exe, loc + 2), kAmigaFontStride - x);
    const int advance =
        static_cast<int16_t>(ReadU16BEAt(exe, kAmigaFontSpacingOffset + shift + 2 * size_t(j + 1)));
    g.srcX.push_back(x);
    g.srcWidth.push_back(w);
    g.cellWidth.push_back(std::max(advance, 0));
  }
  *out = std::move(g);
  return true;
}
