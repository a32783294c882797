/*
 * Reads the Amiga sprite library and turns its pictures into bitplanes and colour indices.
 * ReadLibP walks the directory, and ReadLibPPackedData cuts one picture's bytes out of the image,
 * adding the directory size to the entry's offset. DecodeLibPRle expands those bytes through
 * AppendRleRuns with the entry's markers and LibPRleTable. PlanarToIndices then gathers one bit
 * per plane into each pixel's index. IsDecodableEntry guards both decoders against out-of-range
 * entries, and the remaining methods are fixed per-picture attribute tables keyed by source,
 * picture and game.
 */
#include "data/formats/lib_p.h"

#include <cstdio>
#include <stdexcept>

#include "data/formats/byte_reader.h"
#include "data/formats/game_data_reader.h"

// Row i is the run that an entry's rleMarkers[i] stands for.
const std::vector<RleRow>& LibPRleTable() {
  static const std::vector<RleRow> table = {
      {1, 0x00}, {1, 0xFF}, {2, 0x00}, {3, 0x00}, {2, 0xFF}, {4, 0x00}, {5, 0x00}, {3, 0xFF},
      {6, 0x00}, {4, 0xFF}, {7, 0x00}, {5, 0xFF}, {8, 0x00}, {6, 0xFF}, {9, 0x00}, {7, 0xFF},
  };
  return table;
}

void AppendRleRuns(const std::vector<RleRow>& table, const uint8_t (&markers)[16], const uint8_t* singles,
                   const std::vector<uint8_t>& packed, size_t start, size_t limit,
                   std::vector<uint8_t>& out) {
  size_t in = start;
  // The limit is checked only before each code, so a run can carry the output past it.
  while (out.size() < limit && in < packed.size()) {
    const uint8_t b = packed[in];
    int marker = -1;
    // A 0 ends the marker list, so 0x00 is never a marker. Markers are tried before the 0x00/0xFF
    // escapes, so a marker 0xFF means its table run.
    for (int i = 0; i < 16 && markers[i] != 0; ++i) {
      if (markers[i] == b) {
        marker = i;
        break;
      }
    }
    if (marker >= 0) {
      const RleRow& row = table[static_cast<size_t>(marker)];
      // A row with a count of 0 or less still consumes its marker but appends nothing.
      if (row.count > 0) out.insert(out.end(), static_cast<size_t>(row.count), row.value);
      in += 1;
    } else if (singles && (b == 0x00 || b == 0xFF) && in + 1 < packed.size() && packed[in + 1] == 0x00) {
      out.push_back(b == 0x00 ? singles[0] : singles[1]);
      in += 2;
    } else if (b != 0x00 && b != 0xFF) {
      out.push_back(b);
      in += 1;
    } else {
      // A 0x00 or 0xFF with no count byte after it ends the decoding. E.g. 0xFF 0x03 appends four
      // 0xFF.
      if (in + 1 >= packed.size()) break;
      out.insert(out.end(), size_t{packed[in + 1]} + 1, b);
      in += 2;
    }
  }
}

uint64_t PlanarSize(const BitmapEntry_t& entry) {
  // Widened first so the product cannot overflow; e.g. 320 x 200 x 5 gives 40000 bytes.
  return uint64_t{entry.width} * entry.height * entry.depth / 8;
}

bool IsDecodableEntry(const BitmapEntry_t& entry) {
  return entry.depth >= 1 && entry.depth <= 8 && PlanarSize(entry) <= kMaxPlanarBytes;
}

LibPDirectory GameDataReader::ReadLibP(const std::vector<uint8_t>& lib) const {
  ByteReader reader(lib);
  LibPDirectory dir;
  dir.count = reader.ReadU16BE();
  // Each read throws once the image runs out, so a count larger than the directory stops here.
  for (int i = 0; i < dir.count; ++i) {
    BitmapEntry_t e{};
    e.width = reader.ReadU16BE();
    e.height = reader.ReadU16BE();
    e.depth = reader.ReadU8();
    e.unknown1 = reader.ReadU8();
    const std::vector<uint8_t> markers = reader.ReadBytes(sizeof e.rleMarkers);
    for (size_t k = 0; k < sizeof e.rleMarkers; ++k) e.rleMarkers[k] = markers[k];
    e.offset = reader.ReadU32BE();
    e.sizePacked = reader.ReadU16BE();
    dir.entries.push_back(e);
  }
  return dir;
}

std::vector<uint8_t> GameDataReader::ReadLibPPackedData(const std::vector<uint8_t>& lib,
                                                        const BitmapEntry_t& entry, int count) const {
  // E.g. count 10 and offset 100 give 2 + 280 + 100 = 382. Computed in 64 bits so a large offset
  // cannot wrap; a negative start is refused below.
  const int64_t start =
      int64_t{kLibPHeaderSize} + int64_t{count} * int64_t{kLibPEntrySize} + int64_t{entry.offset};
  const uint64_t size = entry.sizePacked;
  // Compares the room left after start with the size rather than adding them, so the check cannot
  // overflow.
  if (start < 0 || static_cast<uint64_t>(start) > lib.size() ||
      lib.size() - static_cast<uint64_t>(start) < size)
    throw std::runtime_error("Can't read data because offset is larger than data size.");
  const auto first = lib.begin() + static_cast<std::ptrdiff_t>(start);
  return std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(size));
}

std::vector<uint8_t> GameDataReader::DecodeLibPRle(const std::vector<RleRow>& table,
                                                   const BitmapEntry_t& entry,
                                                   const std::vector<uint8_t>& packed) const {
  if (table.size() != 16) {
    std::printf("No valid RLE table!\n");
    return {};
  }
  if (!IsDecodableEntry(entry)) return {};
  const size_t expected = static_cast<size_t>(PlanarSize(entry));
  // limit rounds each row down to whole bytes, while expected rounds the total bit count. E.g. 20
  // x 2 x 4 gives limit 16 and expected 20, and the zero fill below makes up the difference.
  const size_t limit = size_t{entry.width / 8u} * entry.height * entry.depth;
  std::vector<uint8_t> out;
  out.reserve(expected);
  // No singles table, so 0x00 0x00 is just a one-byte run of 0x00.
  AppendRleRuns(table, entry.rleMarkers, nullptr, packed, 0, limit, out);
  if (out.size() < expected) out.resize(expected, 0);
  return out;
}

std::vector<uint8_t> GameDataReader::DecodeLibPPicture(const std::vector<uint8_t>& lib, int /*pictureIndex*/,
                                                       int count, const BitmapEntry_t& entry) const {
  return DecodeLibPRle(LibPRleTable(), entry, ReadLibPPackedData(lib, entry, count));
}

std::vector<uint8_t> GameDataReader::PlanarToIndices(const std::vector<uint8_t>& planar,
                                                     const BitmapEntry_t& entry) const {
  if (!IsDecodableEntry(entry) || planar.size() < PlanarSize(entry)) return {};
  const size_t pixels = size_t{entry.width} * entry.height;
  const size_t planeSize = size_t{entry.height} * (entry.width / 8u);
  std::vector<uint8_t> out(pixels, 0);
  for (size_t i = 0; i < pixels; ++i) {
    // Bits are most significant first: pixel 10 tests mask 0x20 in byte 1 of each plane, and set
    // bits in planes 0 and 2 give index 5.
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (i % 8));
    for (unsigned j = 0; j < entry.depth; ++j) {
      const size_t at = j * planeSize + i / 8;
      // Widths that are not a multiple of 8 reach past the last plane; those bits read as 0.
      if (at < planar.size() && (planar[at] & mask)) out[i] = static_cast<uint8_t>(out[i] | 1u << j);
    }
  }
  return out;
}

int GameDataReader::GetAssetKind(int source, int pictureId, int game) const {
  // The second game ignores source; in the first, only source 1 has pictures of a nonzero kind.
  if (game == 1) {
    switch (pictureId) {
      case 135:
      case 136:
      case 137:
      case 141:
        return 2;
      case 143:
        return 1;
      default:
        return 0;
    }
  }
  if (source != 1) return 0;
  switch (pictureId) {
    case 280:
    case 315:
    case 321:
    case 322:
    case 323:
    case 335:
    case 336:
    case 337:
    case 374:
      return 2;
    case 334:
    case 341:
      return 1;
    default:
      return 0;
  }
}

bool GameDataReader::IsOpaquePicture(int source, int pictureId, int game) const {
  if (source != 1) return false;
  if (game == 1) return pictureId >= 71 && pictureId <= 73;
  return pictureId == 11 || (pictureId >= 273 && pictureId <= 278) || pictureId == 334 || pictureId == 341;
}

std::pair<int, int> GameDataReader::GetAnimationLayout(int source, int pictureId, int game) const {
  if (game == 1) {
    if (pictureId >= 135 && pictureId <= 137) return {1, 4};
    return {0, 0};
  }
  if (source != 1) return {0, 0};
  switch (pictureId) {
    case 280:
      return {2, 4};
    case 315:
    case 374:
      return {2, 5};
    case 321:
    case 322:
    case 323:
    case 337:
      return {1, 4};
    default:
      return {0, 0};
  }
}
