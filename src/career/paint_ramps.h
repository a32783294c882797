#pragma once

#include <cstdint>
#include <vector>

// A car's paint 0..13 as nine shades from dark to light, in the Amiga game's 12-bit form (0x0RGB).

// The ramp of the paint (paint 0's for numbers outside 0..13). While the DOS flag is set, paints
// 0..5 take the DOS version's shades 2 and 6: its pictures carry a paint in those two palette slots.
std::vector<uint16_t> GetPaintRamp(int paint);
// The paint's single colour: its shade 0, except paints 3 and 5; paint 0's for other numbers.
uint16_t GetPaintBaseColor(int paint);

// DOS versions: the 13 paints 0..12 map onto the six DOS paints; other values pass unchanged.
int MapDosPaintIndex(int paint);
