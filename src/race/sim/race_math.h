#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Small arithmetic the race code shares. Divisions elsewhere in the race code truncate toward zero,
// as the original's did.
namespace hmrace {

constexpr int kLastSegment = 1119;

inline int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}
inline float ClampFloat(float v, float lo, float hi) {
  return std::max(lo, std::min(v, hi));
}
// Every lookup of a plane entry by segment goes through this, also for segments ahead of a car.
inline int ClampSegment(int s) {
  return Clamp(s, 0, kLastSegment);
}
inline int Sign(int v) {
  return (v > 0) - (v < 0);
}
// The race's records hold 16-bit values, as the original's did; a result is kept to 16 bits.
inline int16_t Wrap16(int v) {
  return static_cast<int16_t>(v);
}
// The projections divide by a depth of 0 as by 1.
inline int NonZero(int depth) {
  return depth == 0 ? 1 : depth;
}
// Half away from zero.
inline int RoundToInt(float v) {
  return static_cast<int>(std::lround(v));
}

// A start delay given in the game's own units, in ticks, rounded to the nearest.
inline int StartDelayTicks(int n) {
  return (n * 15 + 25) / 50;
}

// Length of one simulation tick at a race speed (ticks per second, clamped to 6..15).
inline float TickSeconds(int raceSpeed) {
  return 1.0f / static_cast<float>(Clamp(raceSpeed, 6, 15));
}

}  // namespace hmrace
