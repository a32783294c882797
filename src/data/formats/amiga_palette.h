#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One colour of the whole program, 8 bits a channel; a = 255 is opaque. Default: transparent black.
struct HmLibColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
};

inline bool operator==(const HmLibColor& x, const HmLibColor& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const HmLibColor& x, const HmLibColor& y) {
  return !(x == y);
}

// An Amiga colour word 0x0RGB (the top nibble is ignored) as {R*16, G*16, B*16, 255}: the low nibble
// stays 0, so 0xF becomes 240.
HmLibColor AmigaColorToLibColor(uint16_t word);

// Built-in 32-word colour tables: n = 0 table 1, 1 table 2, 4 table 3, 5 table 4, else table 1.
// (Table 5, for three first-game pictures, is reached only through GameDataReader::GetPictureColors.)
std::vector<uint16_t> GetStockAmigaColors(int n);

// The built-in table 1..5 by its number; any other number gives table 1.
std::vector<uint16_t> BuiltInAmigaColorTable(int table);

// The nine 32-word tables of the second game's executable at 248068, or an empty vector when the file
// is too short or a word is not a 12-bit colour.
std::vector<std::vector<uint16_t>> ReadHm2ExePalettes(const std::vector<uint8_t>& exe);

constexpr size_t kHm2ExePaletteOffset = 248068;
constexpr size_t kHm2ExePaletteCount = 9;
