#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The game's 8-pixel 1-bit text font inside the unpacked DOS executable: 91 records of 9 bytes, one
// per character from the space on: the width in pixels, then eight rows top to bottom, one byte a
// row, most significant bit leftmost.

constexpr int kDosFontRecords = 91;
constexpr size_t kDosFontRecordSize = 9;
constexpr size_t kDosFontBlockSize = kDosFontRecords * kDosFontRecordSize;  // 819
constexpr int kDosFontGlyphs = 90;                                          // '!' to 'z'
constexpr int kDosFontRows = 8;
constexpr int kDosFontStride = 8 * kDosFontGlyphs;  // glyphs side by side, 8 columns each

// Where each game keeps it: segment and offset in its unpacked executable.
constexpr int kHm1DosFontSegment = 3743;
constexpr int kHm1DosFontOffset = 0;
constexpr int kHm2DosFontSegment = 9958;
constexpr int kHm2DosFontOffset = 6;

// The glyphs unpacked to one byte per pixel, with where each lies in the rows and how far it advances.
struct DosExeFontGlyphs {
  std::vector<uint8_t> pixels;  // kDosFontRows rows of kDosFontStride bytes, 1 for ink
  std::vector<int> srcX;        // per glyph, '!' first
  std::vector<int> srcWidth;    // the width byte, at most 8
  std::vector<int> cellWidth;   // the width byte
  int spaceWidth = 0;           // the space record's width byte
};

// Reads the font at segment:offset; false when the block does not lie inside the image.
bool ReadDosExeFont(const std::vector<uint8_t>& image, int segment, int offset, DosExeFontGlyphs* out);
