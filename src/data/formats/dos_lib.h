#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "data/formats/lib_p.h"

// The DOS picture libraries ("LIB1", "LIB2", "LIB3"): a little-endian picture count, one directory
// entry per picture, then the run-length packed EGA bitplanes of every picture. The second game's
// own libraries have 28-byte entries, the first game's 30-byte entries.

constexpr size_t kDosLibEntrySizeSecond = 28;
constexpr size_t kDosLibEntrySizeFirst = 30;
constexpr size_t kDosLibHeaderSize = 2;

// Every packed picture begins with this byte.
constexpr uint8_t kDosRleSignature = 0xBC;

// One directory entry in memory, whichever layout it came from. Never read or written as a whole, so
// its fields keep their natural alignment.
struct DOSBitmapEntry_t {
  uint16_t width;          // pixels, a multiple of 8
  uint16_t height;         // pixels
  uint16_t size;           // first game: as stored; second game: width * height * depth / 8 cut to 16 bits
  uint8_t paletteType;     // 2: one bitplane; anything else: four
  uint8_t rleMarkers[16];  // marker i stands for row i of the DOS run table; ends at the first 0
  uint8_t extra;           // first game only, not used
  uint32_t offset;         // packed data start, counted from the end of the directory
  uint16_t sizePacked;
  uint32_t dataStart;  // 2 + entry size * count: the end of the directory
  bool secondGame;     // came from a 28-byte directory
};

struct DosLibDirectory {
  int count = 0;
  std::vector<DOSBitmapEntry_t> entries;
};

// Bitplanes of a picture of this palette type: 1 for type 2, else 4.
int DosPlaneCount(const DOSBitmapEntry_t& entry);
// Bytes the decoder fills up to: width * height * planes / 8.
uint64_t DosPlanarSize(const DOSBitmapEntry_t& entry);

// No DOS picture comes near this many pixels (the screen has 64000); an entry that claims more is
// damaged and is refused rather than allocated.
constexpr uint64_t kMaxDosPixels = uint64_t{1} << 20;

// The sixteen rows {count, value} that the marker bytes of DOS pictures stand for.
const std::vector<RleRow>& DosRleTable();

// Palette slot to standard EGA colour number, as the DOS versions program the EGA registers.
inline constexpr std::array<int, 16> kDosEgaRegisters = {0, 0, 8, 13, 15, 7, 0, 0, 1, 2, 9, 12, 5, 10, 6, 14};

// The sixteen standard EGA colours (levels 0, 85, 170, 255), opaque.
const std::array<HmLibColor, 16>& EgaColors();
// The DOS base palette, opaque, before the palette type's rule for index 0.
const std::array<HmLibColor, 16>& DosBasePalette();

// 16 colours: entry i is the EGA colour (numbers[i] & 15); entries beyond the numbers are black.
std::vector<HmLibColor> MakeEgaPalette(const std::vector<uint8_t>& numbers);

// A DOS picture decoded for display: width * height colours, row by row, each with its alpha.
struct DecodedDosPicture {
  int width = 0;
  int height = 0;
  std::vector<HmLibColor> pixels;
};

// Library picture `index` in the given 16-colour palette: every pixel opaque, except that in a
// picture of palette type 1 the pixels of colour index 0 are transparent. A picture without its
// 0xBC signature has no pixel data and comes back wholly transparent. Throws std::runtime_error when
// the index lies outside the directory, the entry claims more than kMaxDosPixels pixels or its
// packed bytes do not lie inside the library.
DecodedDosPicture DecodeDosLibPicture(const std::vector<uint8_t>& lib, const DosLibDirectory& directory,
                                      int index, const std::vector<HmLibColor>& palette);

// width * height colour indices 0..15, row by row, of four-plane data; empty when the planar data
// holds fewer than four planes.
std::vector<uint8_t> DosPlanarToIndices(const std::vector<uint8_t>& planar, const DOSBitmapEntry_t& entry);

// width * height flags, row by row: true where the first plane's bit of the pixel is clear; false
// where it is set or lies beyond the planar data.
std::vector<bool> DosPlanarToMask(const std::vector<uint8_t>& planar, const DOSBitmapEntry_t& entry);
