#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The one-shot effect path's conversion: signed 8-bit mono samples at any rate to the output's
// signed 16-bit stereo at 22050 Hz, by linear interpolation, then scaled by the volume.

constexpr int kOneShotRate = 22050;
// Input rates are held to this range; no caller goes below 5773 Hz, and a rate near 0 would make
// the output grow without bound.
constexpr int kOneShotMinRate = 1000;
constexpr int kOneShotMaxRate = 192000;

// Frames of output for `samples` input samples at `rate` Hz (rate held to the range above).
size_t OneShotFrames(size_t samples, int rate);

// A converted value times the volume factor, truncated toward zero.
inline int16_t ScaleOneShot(int16_t value, float factor) {
  return static_cast<int16_t>(static_cast<float>(value) * factor);
}

// Converts `samples` at `rate` into `out` (resized to OneShotFrames x 2 interleaved values), each
// value scaled by `factor` (0..1).
void ConvertOneShot(const int8_t* samples, size_t count, int rate, float factor, std::vector<int16_t>& out);
