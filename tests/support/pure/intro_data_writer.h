#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/formats/hm2_end.h"

// Synthetic intro libraries and HM2_end files. Each intro picture is bands of eight rows in two
// colours chosen by its number, with a block of colour 0 in its top-left corner, so that a screen
// tells which picture stands where and transparency shows; the race's base picture has a colour of
// its own in each frame of its cars, and each cut of the race outlined.

// The size of intro picture n of the game (0 first, 1 second): what its script and ending draw of it.
std::pair<int, int> SyntheticIntroPictureSize(int game, int n);
// The colour indices of intro picture n (depth 5) at the given size.
std::vector<uint8_t> SyntheticIntroIndices(int n, int width, int height);
// The intro library (lib.p form) of the game with `count` pictures; count < 0 gives the game's own
// number (6 for the first game, 66 for the second).
std::vector<uint8_t> MakeSyntheticIntroLibrary(int game, int count = -1);

// The first game's DOS title palettes: two sets of 16 EGA register values at these places of its
// unpacked executable (segment, offset); the first set shows the standard colours, the second the
// same colours in another order.
struct SyntheticDosIntroPalette {
  int segment;
  int offset;
  std::vector<uint8_t> registers;
};
std::vector<SyntheticDosIntroPalette> SyntheticDosIntroPalettes();
// The first game's DOS hall of fame palette: 16 EGA register values at its place of the unpacked
// executable, sixteen colours that neither title set shows in the same order.
SyntheticDosIntroPalette SyntheticDosHallOfFamePalette();

// The file's bytes for the rectangles (the first 84 are written, missing ones as zeros) and frames,
// each sprite's mark 0 but the frame's last, which carries the frame's mark; then 0xFF.
std::vector<uint8_t> BuildHm2End(const Hm2End& ending);
// The ending of the synthetic second game: 16x16 rectangles of a 64x32 sheet, six frames of which the
// third is marked 255.
Hm2End SyntheticHm2End();
