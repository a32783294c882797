/*
 * Reads DOS picture libraries and turns their pictures into pixels. ReadDosLibrary parses the
 * directory, ReadDosPackedData slices out one picture's packed bytes, and DecodeDosRle expands
 * them through AppendRleRuns into planes. DosPlanarToColors, DosPlanarToIndices and
 * DosPlanarToMask then read those planes back. DecodeDosLibPicture chains these steps for one
 * picture, and the palette builders supply the colours. Every pixel step first refuses an entry
 * whose width times height exceeds kMaxDosPixels.
 */
#include "data/formats/dos_lib.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/formats/byte_reader.h"
#include "data/formats/game_data_reader.h"

namespace {

// The product is taken in 64 bits, so a huge width and height cannot wrap below the limit.
bool IsDecodableDosEntry(const DOSBitmapEntry_t& entry) {
  return uint64_t{entry.width} * entry.height <= kMaxDosPixels;
}

// Bit 7 - (x mod 8) of byte `at` of the planar data; 0 beyond the data.
int BitAt(const std::vector<uint8_t>& planar, size_t at, int x) {
  // Reading 0 past the end lets a short plane decode as index 0 instead of failing.
  return at < planar.size() && (planar[at] & (0x80 >> (x % 8))) ? 1 : 0;
}

size_t PlaneSize(const DOSBitmapEntry_t& entry) {
  // The width is rounded down to whole bytes: a width of 20 gives 2 bytes a row.
  return size_t{entry.width / 8u} * entry.height;
}

// Byte of pixel (x, y) within its plane, rows of width / 8 bytes.
size_t RowByte(const DOSBitmapEntry_t& entry, int x, int y) {
  return size_t{entry.width / 8u} * static_cast<size_t>(y) + static_cast<size_t>(x) / 8;
}

}  // namespace

int DosPlaneCount(const DOSBitmapEntry_t& entry) {
  // Palette type 2 pictures have one plane; every other type has four.
  return entry.paletteType == 2 ? 1 : 4;
}

uint64_t DosPlanarSize(const DOSBitmapEntry_t& entry) {
  // E.g. 32 x 10 pixels with four planes takes 32 * 10 * 4 / 8 = 160 bytes.
  return uint64_t{entry.width} * entry.height * static_cast<uint64_t>(DosPlaneCount(entry)) / 8;
}

const std::vector<RleRow>& DosRleTable() {
  // Sixteen rows, each pairing a number with 0x00 or 0xFF, passed to AppendRleRuns beside the
  // entry's 16 marker bytes.
  static const std::vector<RleRow> table = {
      {1, 0x00}, {1, 0xFF}, {2, 0x00}, {3, 0x00}, {4, 0x00}, {2, 0xFF}, {3, 0xFF}, {5, 0x00},
      {6, 0xFF}, {6, 0x00}, {4, 0xFF}, {7, 0xFF}, {7, 0x00}, {5, 0xFF}, {8, 0xFF}, {8, 0x00},
  };
  return table;
}

const std::array<HmLibColor, 16>& EgaColors() {
  static const std::array<HmLibColor, 16> colors = {{{0, 0, 0, 255},
                                                     {0, 0, 170, 255},
                                                     {0, 170, 0, 255},
                                                     {0, 170, 170, 255},
                                                     {170, 0, 0, 255},
                                                     {170, 0, 170, 255},
                                                     {170, 85, 0, 255},
                                                     {170, 170, 170, 255},
                                                     {85, 85, 85, 255},
                                                     {85, 85, 255, 255},
                                                     {85, 255, 85, 255},
                                                     {85, 255, 255, 255},
                                                     {255, 85, 85, 255},
                                                     {255, 85, 255, 255},
                                                     {255, 255, 85, 255},
                                                     {255, 255, 255, 255}}};
  return colors;
}

const std::array<HmLibColor, 16>& DosBasePalette() {
  static const std::array<HmLibColor, 16> colors = {{{0, 0, 0, 255},
                                                     {0, 0, 0, 255},
                                                     {85, 85, 85, 255},
                                                     {170, 170, 170, 255},
                                                     {255, 255, 255, 255},
                                                     {170, 170, 170, 255},
                                                     {85, 85, 255, 255},
                                                     {0, 0, 170, 255},
                                                     {0, 170, 170, 255},
                                                     {0, 170, 0, 255},
                                                     {170, 0, 0, 255},
                                                     {255, 85, 85, 255},
                                                     {170, 0, 170, 255},
                                                     {85, 255, 85, 255},
                                                     {170, 85, 0, 255},
                                                     {255, 255, 85, 255}}};
  return colors;
}

std::vector<HmLibColor> MakeEgaPalette(const std::vector<uint8_t>& numbers) {
  std::vector<HmLibColor> palette(16, EgaColors()[0]);
  // Each number's low four bits choose an EGA colour, so 20 picks colour 4. The result always has
  // 16 entries: numbers past the 16th are ignored, and missing ones stay black.
  for (size_t i = 0; i < palette.size() && i < numbers.size(); ++i) palette[i] = EgaColors()[numbers[i] & 15];
  return palette;
}

DosLibDirectory GameDataReader::ReadDosLibrary(const std::vector<uint8_t>& lib, bool secondLayout) const {
  ByteReader r(lib);
  DosLibDirectory dir;
  // The directory is a 16-bit count followed by count entries of the layout's fixed size. Picture
  // offsets count from the byte after the last entry, which is dataStart.
  dir.count = r.ReadU16LE();
  const size_t entrySize = secondLayout ? kDosLibEntrySizeSecond : kDosLibEntrySizeFirst;
  const uint32_t dataStart =
      static_cast<uint32_t>(kDosLibHeaderSize + entrySize * static_cast<size_t>(dir.count));
  // The whole directory must be there before anything is reserved for it.
  if (r.Remaining() < entrySize * static_cast<size_t>(dir.count))
    throw std::runtime_error("Read beyond vector bounds");
  dir.entries.reserve(static_cast<size_t>(dir.count));
  for (int i = 0; i < dir.count; ++i) {
    DOSBitmapEntry_t e{};
    e.width = r.ReadU16LE();
    e.height = r.ReadU16LE();
    if (secondLayout) {
      const uint8_t depth = r.ReadU8();
      // The second layout stores a depth instead of a size, so the size is width * height * depth
      // / 8, cut to 16 bits.
      e.size = static_cast<uint16_t>(uint32_t{e.width} * e.height * depth / 8);
      e.paletteType = r.ReadU8();
      const std::vector<uint8_t> markers = r.ReadBytes(16);
      std::copy(markers.begin(), markers.end(), e.rleMarkers);
    } else {
      e.size = r.ReadU16LE();
      e.paletteType = r.ReadU8();
      const std::vector<uint8_t> markers = r.ReadBytes(16);
      std::copy(markers.begin(), markers.end(), e.rleMarkers);
      e.extra = r.ReadU8();
    }
    // Both layouts end with a 32-bit offset and a 16-bit packed size; the fields must be read in
    // this order.
    e.offset = r.ReadU32LE();
    e.sizePacked = r.ReadU16LE();
    e.dataStart = dataStart;
    e.secondGame = secondLayout;
    dir.entries.push_back(e);
  }
  return dir;
}

std::vector<uint8_t> GameDataReader::ReadDosPackedData(const std::vector<uint8_t>& lib,
                                                       const DOSBitmapEntry_t& entry, int /*count*/) const {
  // start is summed in 64 bits, and the check is split so that start + sizePacked is never
  // computed and cannot wrap.
  const uint64_t start = uint64_t{entry.dataStart} + entry.offset;
  if (lib.size() < start || lib.size() - start < entry.sizePacked)
    throw std::runtime_error("Can't read DOS data because offset is larger than data size.");
  const auto first = lib.begin() + static_cast<std::ptrdiff_t>(start);
  return std::vector<uint8_t>(first, first + entry.sizePacked);
}

std::vector<uint8_t> GameDataReader::DecodeDosRle(const DOSBitmapEntry_t& entry,
                                                  const std::vector<uint8_t>& packed) const {
  if (!IsDecodableDosEntry(entry)) return {};
  const size_t planes = static_cast<size_t>(DosPlaneCount(entry));
  const size_t expected = static_cast<size_t>(DosPlanarSize(entry));
  // limit rounds the width down to whole bytes while expected does not. With width 20, height 1
  // and four planes, up to 8 bytes are decoded and the output is padded to 10.
  const size_t limit = size_t{entry.width / 8u} * entry.height * planes;
  // The first packed byte must be kDosRleSignature, and runs are decoded from byte 1.
  if (packed.empty() || packed[0] != kDosRleSignature) return {};
  std::vector<uint8_t> out;
  out.reserve(expected);
  // The second game writes a single 0x00 or 0xFF as its first or second marker byte's stand-in.
  AppendRleRuns(DosRleTable(), entry.rleMarkers, entry.secondGame ? entry.rleMarkers : nullptr, packed, 1,
                limit, out);
  // Short output is padded with zeros, so later steps see every plane at full size.
  if (out.size() < expected) out.resize(expected, 0);
  return out;
}

std::vector<uint8_t> GameDataReader::DecodeDosPicture(const std::vector<uint8_t>& lib,
                                                      const DOSBitmapEntry_t& entry, int /*pictureIndex*/,
                                                      int count) const {
  return DecodeDosRle(entry, ReadDosPackedData(lib, entry, count));
}

std::vector<HmLibColor> GameDataReader::MakeDosPalette(int paletteType) const {
  std::vector<HmLibColor> palette(DosBasePalette().begin(), DosBasePalette().end());
  // Only colour 0 differs between palette types: red for type 1, white for type 2.
  if (paletteType == 1) palette[0] = {255, 0, 0, 255};
  if (paletteType == 2) palette[0] = {255, 255, 255, 255};
  return palette;
}

std::vector<HmLibColor> GameDataReader::MakeDosPaintPalette(int paletteType,
                                                            const std::vector<uint16_t>& ramp, int slotA,
                                                            int slotB) const {
  std::vector<HmLibColor> palette = MakeDosPalette(paletteType);
  // The ramp needs at least 7 entries because entries 2 and 6 are used; otherwise the plain
  // palette is returned. A slot outside the palette is skipped, and when both slots are the same,
  // ramp[6] wins.
  if (ramp.size() < 7) return palette;
  const int size = static_cast<int>(palette.size());
  if (slotA >= 0 && slotA < size) palette[static_cast<size_t>(slotA)] = AmigaColorToLibColor(ramp[2]);
  if (slotB >= 0 && slotB < size) palette[static_cast<size_t>(slotB)] = AmigaColorToLibColor(ramp[6]);
  return palette;
}

std::vector<HmLibColor> GameDataReader::DosPlanarToColors(const std::vector<uint8_t>& planar,
                                                          const std::vector<HmLibColor>& palette,
                                                          const DOSBitmapEntry_t& entry) const {
  if (!IsDecodableDosEntry(entry)) return {};
  const int w = entry.width;
  const int h = entry.height;
  const int planes = DosPlaneCount(entry);
  const size_t planeSize = PlaneSize(entry);
  // Pixels start as transparent black, which is also what an index beyond the palette leaves.
  std::vector<HmLibColor> out(static_cast<size_t>(w) * static_cast<size_t>(h), HmLibColor{0, 0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t s = 0;
      // The colour conversion counts the byte of an 8-pixel group from the row's first pixel.
      const size_t group =
          (static_cast<size_t>(w) * static_cast<size_t>(y) + static_cast<size_t>(x & ~7)) / 8;
      // Plane k starts k plane sizes in and supplies bit k of the palette index.
      for (int k = 0; k < planes; ++k) s |= static_cast<size_t>(BitAt(planar, k * planeSize + group, x)) << k;
      if (s < palette.size())
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = palette[s];
    }
  }
  return out;
}

DecodedDosPicture DecodeDosLibPicture(const std::vector<uint8_t>& lib, const DosLibDirectory& directory,
                                      int index, const std::vector<HmLibColor>& palette) {
  if (index < 0 || static_cast<size_t>(index) >= directory.entries.size())
    throw std::runtime_error("DOS picture " + std::to_string(index) + " is not in the library");
  const DOSBitmapEntry_t& entry = directory.entries[static_cast<size_t>(index)];
  if (!IsDecodableDosEntry(entry))
    throw std::runtime_error("DOS picture " + std::to_string(index) + " claims " +
                             std::to_string(entry.width) + "x" + std::to_string(entry.height) + " pixels");
  const GameDataReader reader;
  const std::vector<uint8_t> planar = reader.DecodeDosPicture(lib, entry, index, directory.count);
  DecodedDosPicture picture;
  picture.width = entry.width;
  picture.height = entry.height;
  if (planar.empty()) {
    // Without its signature a picture has no pixels at all: it shows nothing.
    picture.pixels.assign(static_cast<size_t>(entry.width) * entry.height, HmLibColor{0, 0, 0, 0});
    return picture;
  }
  picture.pixels = reader.DosPlanarToColors(planar, palette, entry);
  // The DOS pictures draw their black; only palette type 1 has a transparent colour.
  for (HmLibColor& c : picture.pixels) c.a = 255;
  // Transparency needs all four planes, and index 0 becomes clear. The indices have one entry per
  // pixel, the same as picture.pixels.
  if (entry.paletteType == 1 && planar.size() >= 4 * PlaneSize(entry)) {
    const std::vector<uint8_t> indices = DosPlanarToIndices(planar, entry);
    for (size_t i = 0; i < indices.size(); ++i)
      if (indices[i] == 0) picture.pixels[i].a = 0;
  }
  return picture;
}

std::vector<uint8_t> DosPlanarToIndices(const std::vector<uint8_t>& planar, const DOSBitmapEntry_t& entry) {
  // Always reads four planes, whatever DosPlaneCount says, and refuses data shorter than four
  // planes.
  if (!IsDecodableDosEntry(entry) || planar.size() < 4 * PlaneSize(entry)) return {};
  const int w = entry.width;
  const int h = entry.height;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = 0;
      for (int p = 0; p < 4; ++p) v |= BitAt(planar, p * PlaneSize(entry) + RowByte(entry, x, y), x) << p;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<uint8_t>(v);
    }
  }
  return out;
}

std::vector<bool> DosPlanarToMask(const std::vector<uint8_t>& planar, const DOSBitmapEntry_t& entry) {
  if (!IsDecodableDosEntry(entry)) return {};
  const int w = entry.width;
  const int h = entry.height;
  std::vector<bool> mask(static_cast<size_t>(w) * static_cast<size_t>(h), false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t at = RowByte(entry, x, y);
      // Only the first plane counts: a 0 bit marks the pixel, and a byte past the data leaves it
      // unmarked.
      mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          at < planar.size() && BitAt(planar, at, x) == 0;
    }
  }
  return mask;
}
