#pragma once

#include <cstdint>

// The race's random generator: a 32-bit linear congruential generator shared by the course builder,
// the simulation and Vodada Divad. The same seed always gives the same draws.
namespace hmrace {

// Stores the seed; the original replaces a seed of 0 by 1.
void SeedRandom(uint32_t& state, uint32_t seed);

// Advances the state (state * 1664525 + 1013904223) and returns (state >> 16) modulo n, 0..n-1;
// 0 when n <= 0, the state still advancing.
int NextRandom(uint32_t& state, int n);

}  // namespace hmrace
