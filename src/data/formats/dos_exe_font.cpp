/*
 * Unpacks the executable's font block into one strip of 1-byte pixels, with glyph j in columns 8j
 * to 8j + 7. Records 1 to 90 give the glyphs, and record 0 gives only the space width. *out is
 * replaced only after the block has been read.
 */
#include "data/formats/dos_exe_font.h"

#include <algorithm>
#include <utility>

#include "data/formats/dos_exe.h"

bool ReadDosExeFont(const std::vector<uint8_t>& image, int segment, int offset, DosExeFontGlyphs* out) {
  const std::vector<uint8_t> block = ReadDosExeBytes(image, segment, offset, kDosFontBlockSize);
  if (block.empty()) return false;
  DosExeFontGlyphs g;
  g.pixels.assign(size_t{kDosFontRows} * kDosFontStride, 0);
  for (int j = 0; j < kDosFontGlyphs; ++j) {
    // Record 0 is the space, which gives only its width.
    const uint8_t* record = &block[kDosFontRecordSize * static_cast<size_t>(j + 1)];
    for (int row = 0; row < kDosFontRows; ++row)
      for (int f = 0; f < 8; ++f)
        g.pixels[static_cast<size_t>(row) * kDosFontStride + static_cast<size_t>(8 * j + f)] =
            (record[1 + row] >> (7 - f)) & 1;
    g.srcX.push_back(8 * j);
    g.srcWidth.push_back(std::min<int>(record[0], 8));
    g.cellWidth.push_back(record[0]);
  }
  g.spaceWidth = block[0];
  *out = std::move(g);
  return true;
}
