#pragma once

#include <cstdint>
#include <vector>

struct SFont_Font;

// The game's own text font from its Amiga executable, white, for '!' to 'z'; the caller owns it
// (SFont_FreeFont). NULL, with an info line, when the executable is too short, no glyph
// advances or the font cannot be made.
SFont_Font* LoadAmigaExeFont(const std::vector<uint8_t>& exe, bool secondGame);

// The game's own text font from its unpacked DOS executable at segment:offset, white, for '!' to 'z',
// with the space as wide as the font says; the caller owns it. NULL, silently, when the block is not
// inside the executable or the font cannot be made.
SFont_Font* LoadDosExeFont(const std::vector<uint8_t>& exe, int segment, int offset);
