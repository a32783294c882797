#pragma once

// The game's picture colour (four bytes r, g, b, a) belongs to the palette readers; until they are
// part of this build the drawing kit carries the same record.
#if __has_include("data/formats/amiga_palette.h")
#include "data/formats/amiga_palette.h"
#else
#include <cstdint>
struct HmLibColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
};
#endif
