/*
 * Builds lib.p sprite libraries for tests out of colour-index pictures. Indices are split into
 * bitplanes and wrapped as pictures. BuildLibP then packs each one with the game data reader's own
 * run-length encoder, behind a directory whose offsets count from the start of the packed data.
 * PatternIndices gives a fixed striped test image, while MakeIndexedPicture accepts any indices.
 * Library bytes keep the pictures in the order given.
 */
#include "support/pure/lib_p_builder.h"

#include <stdexcept>
#include <string>

#include "data/formats/game_data_reader.h"
#include "data/formats/lib_p_writer.h"

// Sizes are narrowed without a range check, so a width above 65535 wraps. Marker bytes past sizeof
// rleMarkers are dropped, and missing ones stay zero from the value-initialisation.
BitmapEntry_t MakeBitmapEntry(int width, int height, int depth, const std::vector<uint8_t>& markers) {
  BitmapEntry_t e{};
  e.width = static_cast<uint16_t>(width);
  e.height = static_cast<uint16_t>(height);
  e.depth = static_cast<uint8_t>(depth);
  for (size_t i = 0; i < markers.size() && i < sizeof e.rleMarkers; ++i) e.rleMarkers[i] = markers[i];
  return e;
}

// Each offset is data.size() taken before the picture's bytes are appended, so offsets count from
// the start of the packed area, not the file. For example, pictures packing to 10 and 6 bytes get
// offsets 0 and 10. Data is kept apart and appended last because every directory entry must
// precede it. sizePacked is narrowed to 16 bits.
std::vector<uint8_t> BuildLibP(const std::vector<LibPPicture>& pictures) {
  GameDataReader reader;
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
  AppendU16BE(dir, static_cast<uint32_t>(pictures.size()));
  for (const LibPPicture& p : pictures) {
    BitmapEntry_t e = MakeBitmapEntry(p.width, p.height, p.depth);
    e.unknown1 = p.unknown1;
    const std::vector<uint8_t> packed = reader.EncodeLibPRle(e, p.planar);
    e.offset = static_cast<uint32_t>(data.size());
    e.sizePacked = static_cast<uint16_t>(packed.size());
    AppendBitmapEntry(dir, e);
    data.insert(data.end(), packed.begin(), packed.end());
  }
  dir.insert(dir.end(), data.begin(), data.end());
  return dir;
}

std::vector<uint8_t> IndicesToPlanar(const std::vector<uint8_t>& indices, int width, int height, int depth) {
  // Each row of a plane is whole bytes: a width between them would pack the rows past their plane.
  if (width < 0 || height < 0 || width % 8 != 0)
    throw std::invalid_argument("a planar picture of " + std::to_string(width) + "x" +
                                std::to_string(height) +
                                ": its width must be a whole number of bytes (a multiple of 8)");
  // Each plane is height rows of width/8 bytes; 32x16 at depth 5 gives planeSize 64 and 320 bytes
  // in all. Pixel i goes to byte i/8 of plane k at bit 7 - i%8, so the leftmost pixel is the high
  // bit. Indices past width*height are ignored, and missing ones leave zeros.
  const size_t planeSize = static_cast<size_t>(height) * static_cast<size_t>(width / 8);
  std::vector<uint8_t> planar(planeSize * static_cast<size_t>(depth), 0);
  for (size_t i = 0; i < indices.size() && i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
    for (int k = 0; k < depth; ++k)
      if (indices[i] >> k & 1)
        planar[static_cast<size_t>(k) * planeSize + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  return planar;
}

// Rows repeat in fours: the other two rows rise by one index every three columns and every row,
// shifted by seed. For example, depth 5, seed 0, row 2, column 7 gives (2 + 2 + 0) % 32 = 4.
std::vector<uint8_t> PatternIndices(int width, int height, int depth, int seed) {
  const int colors = 1 << depth;
  std::vector<uint8_t> idx(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int v;
      if (y % 4 == 0) {
        v = 0;  // long runs of zero bytes in every plane
      } else if (y % 4 == 1) {
        v = colors - 1;  // long runs of 0xFF bytes in every plane
      } else {
        v = (x / 3 + y + seed) % colors;
      }
      idx[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(v);
    }
  }
  return idx;
}

LibPPicture MakePatternPicture(int width, int height, int depth, int seed) {
  return MakeIndexedPicture(PatternIndices(width, height, depth, seed), width, height, depth);
}

// IndicesToPlanar throws for a width that is not a multiple of 8, so no picture is returned for
// such a size.
LibPPicture MakeIndexedPicture(const std::vector<uint8_t>& indices, int width, int height, int depth) {
  LibPPicture p;
  p.width = static_cast<uint16_t>(width);
  p.height = static_cast<uint16_t>(height);
  p.depth = static_cast<uint8_t>(depth);
  p.planar = IndicesToPlanar(indices, width, height, depth);
  return p;
}
