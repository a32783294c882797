#pragma once

#include <SDL.h>

#include <array>

// DOS palette slot to standard EGA colour number, as the DOS versions program the EGA registers.
inline constexpr std::array<int, 16> kDosEgaRegisters = {0, 0, 8, 13, 15, 7, 0, 0, 1, 2, 9, 12, 5, 10, 6, 14};

// Interface colour (alpha 255) of a 16-colour palette index: with the second game's DOS pictures the
// standard EGA colour of that slot, otherwise the first game's table. An index outside 0..15 gives
// black.
SDL_Color GamePaletteColor(int index);
