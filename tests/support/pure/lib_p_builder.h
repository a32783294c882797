#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/lib_p.h"

// Writes synthetic Amiga sprite libraries (lib.p form) with the program's own run-length encoder.

struct LibPPicture {
  uint16_t width = 0;  // a multiple of 8
  uint16_t height = 0;
  uint8_t depth = 0;
  uint8_t unknown1 = 0;
  std::vector<uint8_t> planar;  // PlanarSize bytes, planes one after another
};

// A directory entry with the given size and marker bytes (the rest zero).
BitmapEntry_t MakeBitmapEntry(int width, int height, int depth, const std::vector<uint8_t>& markers = {});

// The library bytes: count, directory, then each picture packed in order.
std::vector<uint8_t> BuildLibP(const std::vector<LibPPicture>& pictures);

// Colour indices (width * height, row by row) packed into depth bitplanes. Throws
// std::invalid_argument, naming the size, for a width that is not a multiple of 8.
std::vector<uint8_t> IndicesToPlanar(const std::vector<uint8_t>& indices, int width, int height, int depth);

// A picture of the colour indices (width * height, row by row).
LibPPicture MakeIndexedPicture(const std::vector<uint8_t>& indices, int width, int height, int depth);

// A picture of diagonal stripes of every colour of its depth, offset by seed, with runs of index 0
// and of the top index so that the encoder's runs are exercised.
LibPPicture MakePatternPicture(int width, int height, int depth, int seed);

// The indices MakePatternPicture packs.
std::vector<uint8_t> PatternIndices(int width, int height, int depth, int seed);
