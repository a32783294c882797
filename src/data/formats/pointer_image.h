#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/formats/decoded_picture.h"

// The Amiga game's mouse pointers: two-bitplane hardware-sprite pictures in the executable.

struct PointerImageEntry {
  int offset;          // from the start of the byte image handed to the decoder
  int width;           // pixels, at most 16
  int height;          // rows
  uint16_t colors[3];  // Amiga colour words of indices 1, 2 and 3
};

constexpr int kPointerImageCount = 6;
extern const PointerImageEntry PointerImageTable[kPointerImageCount];

// The second game's pointers lie this many bytes further into its executable.
constexpr size_t kHm2PointerImageShift = 11012;

// Decodes one pointer into width * height RGBA pixels (4 bytes each, row by row) at rgbaOut; index 0 is
// transparent (0,0,0,0). Returns false, writing nothing, when the picture (4 bytes a row from offset)
// does not lie inside the image of imageSize bytes or the size is not 1..16 wide and at least 1 high.
bool DecodeAmigaPointer(const uint8_t* image, size_t imageSize, int offset, const uint16_t colors[3],
                        int width, int height, uint8_t* rgbaOut);

// DecodeAmigaPointer with table entry 0..5; false for any other entry.
bool DecodePointerImage(const uint8_t* image, size_t imageSize, int entry, uint8_t* rgbaOut);

// Mouse pointer 0..5 of a game's executable (game 0 first, 1 second) as a plain picture; no pixels
// when it does not lie inside the executable or the pointer number is out of range.
DecodedPicture DecodeGamePointer(const std::vector<uint8_t>& exe, int game, int pointer);
