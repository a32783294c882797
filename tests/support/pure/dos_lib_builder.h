#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/dos_lib.h"

// Writes synthetic DOS picture libraries (LIB1, LIB2, LIB3 form) in either entry layout, packing each
// picture with the program's own run-length encoder behind the 0xBC signature.

struct DosLibPicture {
  uint16_t width = 0;  // a multiple of 8
  uint16_t height = 0;
  uint8_t paletteType = 0;      // 2: one plane; else four
  std::vector<uint8_t> planar;  // DosPlanarSize bytes, planes one after another
};

// An entry with the given fields, the rest zero; the second game's carries the stand-ins for single
// 0x00 and 0xFF bytes (marker bytes 0 and 1) that its packed data relies on.
DOSBitmapEntry_t MakeDosEntry(int width, int height, int paletteType, bool secondGame,
                              const std::vector<uint8_t>& markers = {});

// Appends the file form of an entry: 28 bytes (secondLayout) or 30.
void AppendDosEntry(std::vector<uint8_t>& out, const DOSBitmapEntry_t& entry, bool secondLayout);

// The packed bytes of planar data: 0xBC, then the encoder's runs.
std::vector<uint8_t> PackDosPlanes(const DOSBitmapEntry_t& entry, const std::vector<uint8_t>& planar);

// The library bytes: count, directory, then each picture packed in order.
std::vector<uint8_t> BuildDosLib(const std::vector<DosLibPicture>& pictures, bool secondLayout);

// Colour indices (width * height, row by row) as a picture of the palette type.
DosLibPicture MakeDosPicture(const std::vector<uint8_t>& indices, int width, int height, int paletteType);
