#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "data/formats/lib_p.h"

// A picture of the game decoded for display: its colours and how the bitmap made of it behaves.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<HmLibColor> pixels;  // width * height colours, row by row
  int kind = 0;                    // 0 plain, 1 opaque, 2 animated strip
  bool blackOpaque = false;        // pure black is drawn rather than left transparent
  int gridRows = 0;                // the frame grid of an animated strip; 0 when it has none
  int gridColumns = 0;
};

// Picture `index` of a lib.p image whose directory is `table`, in the colours the game draws it with:
// source 1 is the game's lib.p, game 0 the first game and 1 the second, exePalettes the second game's
// executable table (may be empty). A non-empty paintPalette (GameDataReader::MakePaintPalette) takes
// the paint indices. Throws std::runtime_error when the index lies outside the directory or the
// picture's data does not decode.
DecodedPicture DecodeLibPicture(const std::vector<uint8_t>& lib, const LibPDirectory& table, int index,
                                int source, int game, const std::vector<std::vector<uint16_t>>& exePalettes,
                                const std::vector<HmLibColor>& paintPalette);
