#pragma once

// The looks byte of a racer-pool entry and of a car in the Amiga game's saves: bits 0 and 1 both set
// strip the bumpers, bit 2 chops the roof, the high nibble n above 0 is stock decal n - 1.

inline bool RoofChoppedFromFlags(int b) {
  return ((b >> 2) & 1) != 0;
}

inline bool BumpersStrippedFromFlags(unsigned b) {
  return (b & 3) == 3;
}

// 17 (no decal) when the high nibble of the low byte is 0.
inline int DecalFromFlags(unsigned b) {
  b &= 0xFF;
  return b > 15 ? static_cast<int>(b / 16) - 1 : 17;
}

// The King's car record in the merged car record list: entry 21 in the second game (game 1), 25 in the
// first.
inline int KingSpecIndex(int game) {
  return game == 1 ? 21 : 25;
}
