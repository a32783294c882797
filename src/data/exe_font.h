#pragma once

#include <cstdint>
#include <vector>

struct SFont_Font;

// The game's own text font from its Amiga executable, white, for '!' to 'z'; the caller owns it
// (SFont_FreeFont). NULL, with an info line, when the executable is too short, no glyph
// advances or the font cannot be made.
SFont_Font* LoadAmigaExeFont(const std::vector<uint8_t>& exe, bool secondGame);
