#pragma once

#include <cstdint>

// Small pieces of a car's movement shared by the simulation and the view.
namespace hmrace {

// Eighths of a segment a car advances per tick at a speed: 1 more every 14 mph up to 97 mph, then
// 1 more every 4 mph, 16 from 130 mph.
int ScrollStepForSpeed(int mph);

// a + round((b - a) * t), kept in 16 bits.
int16_t LerpShort(float t, int16_t a, int16_t b);

}  // namespace hmrace
