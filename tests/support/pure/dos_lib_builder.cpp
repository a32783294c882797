/*
 * Writes DOS picture libraries for tests. MakeDosEntry fills an entry and derives its planar size,
 * and PackDosPlanes runs the Amiga LIB-P run-length encoder behind the signature byte.
 * AppendDosEntry writes the entry in one of two layouts. BuildDosLib packs each picture, sets its
 * entry's offset and packed size, and emits the count and directory followed by all the packed
 * data. MakeDosPicture converts colour indices to planar data first.
 */
#include "support/pure/dos_lib_builder.h"

#include <algorithm>

#include "data/formats/game_data_reader.h"
#include "support/pure/lib_p_builder.h"

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v);
  PutU16(out, v >> 16);
}

}  // namespace

DOSBitmapEntry_t MakeDosEntry(int width, int height, int paletteType, bool secondGame,
                              const std::vector<uint8_t>& markers) {
  DOSBitmapEntry_t e{};
  e.width = static_cast<uint16_t>(width);
  e.height = static_cast<uint16_t>(height);
  e.paletteType = static_cast<uint8_t>(paletteType);
  e.secondGame = secondGame;
  // This default can be overridden, because given markers are copied over the first marker bytes
  // next.
  if (secondGame) e.rleMarkers[1] = 0xFF;
  for (size_t i = 0; i < markers.size() && i < sizeof e.rleMarkers; ++i) e.rleMarkers[i] = markers[i];
  // The size is set last because DosPlanarSize reads the fields set above; it is kept to 16 bits.
  e.size = static_cast<uint16_t>(DosPlanarSize(e));
  return e;
}

void AppendDosEntry(std::vector<uint8_t>& out, const DOSBitmapEntry_t& entry, bool secondLayout) {
  PutU16(out, entry.width);
  PutU16(out, entry.height);
  // The second layout stores a plane count byte in place of the 16-bit size and drops the extra
  // byte.
  if (secondLayout) {
    out.push_back(static_cast<uint8_t>(DosPlaneCount(entry)));
    out.push_back(entry.paletteType);
    out.insert(out.end(), std::begin(entry.rleMarkers), std::end(entry.rleMarkers));
  } else {
    PutU16(out, entry.size);
    out.push_back(entry.paletteType);
    out.insert(out.end(), std::begin(entry.rleMarkers), std::end(entry.rleMarkers));
    out.push_back(entry.extra);
  }
  // Both layouts end with the 32-bit data offset and the 16-bit packed size.
  PutU32(out, entry.offset);
  PutU16(out, entry.sizePacked);
}

std::vector<uint8_t> PackDosPlanes(const DOSBitmapEntry_t& entry, const std::vector<uint8_t>& planar) {
  // The Amiga encoder writes the same runs; without markers its output is what the DOS decoder reads.
  const BitmapEntry_t amiga = MakeBitmapEntry(entry.width, entry.height, DosPlaneCount(entry));
  std::vector<uint8_t> packed(1, kDosRleSignature);
  const std::vector<uint8_t> runs = GameDataReader().EncodeLibPRle(amiga, planar);
  packed.insert(packed.end(), runs.begin(), runs.end());
  return packed;
}

std::vector<uint8_t> BuildDosLib(const std::vector<DosLibPicture>& pictures, bool secondLayout) {
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
  PutU16(dir, static_cast<uint32_t>(pictures.size()));
  for (const DosLibPicture& p : pictures) {
    // The layout flag also selects the second game's default markers.
    DOSBitmapEntry_t e = MakeDosEntry(p.width, p.height, p.paletteType, secondLayout);
    const std::vector<uint8_t> packed = PackDosPlanes(e, p.planar);
    // Offsets count from the start of the packed data, which follows the directory, so the first
    // picture's offset is 0.
    e.offset = static_cast<uint32_t>(data.size());
    e.sizePacked = static_cast<uint16_t>(packed.size());
    AppendDosEntry(dir, e, secondLayout);
    data.insert(data.end(), packed.begin(), packed.end());
  }
  dir.insert(dir.end(), data.begin(), data.end());
  return dir;
}

DosLibPicture MakeDosPicture(const std::vector<uint8_t>& indices, int width, int height, int paletteType) {
  DosLibPicture p;
  p.width = static_cast<uint16_t>(width);
  p.height = static_cast<uint16_t>(height);
  p.paletteType = static_cast<uint8_t>(paletteType);
  // Palette type 2 gets one plane, and every other type gets four.
  p.planar = IndicesToPlanar(indices, width, height, paletteType == 2 ? 1 : 4);
  return p;
}
