/*
 * Small measures over 16-bit sample vectors for the sound tests. Channel splits interleaved
 * samples and Slice cuts out a range, and then Pitch, Rms, Peak and LastLoud each summarise a
 * vector. Empty input gives 0, or -1 from LastLoud.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Measures of rendered sound for the players' tests.
namespace measure {

// Every `channels`-th value from `channel` on.
inline std::vector<int16_t> Channel(const std::vector<int16_t>& interleaved, int channels, int channel = 0) {
  std::vector<int16_t> out;
  for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += static_cast<size_t>(channels))
    out.push_back(interleaved[i]);
  return out;
}

inline std::vector<int16_t> Slice(const std::vector<int16_t>& s, size_t from, size_t to) {
  // The end is clamped to the vector's size, and a start at or past that end gives an empty slice.
  to = std::min(to, s.size());
  return from < to ? std::vector<int16_t>(s.begin() + static_cast<std::ptrdiff_t>(from),
                                          s.begin() + static_cast<std::ptrdiff_t>(to))
                   : std::vector<int16_t>();
}

// Rising crossings of the signal's mean per second.
inline double Pitch(const std::vector<int16_t>& s, int rate) {
  // Fewer than two samples have no pair in which to cross, so the result is 0.
  if (s.size() < 2) return 0;
  double mean = 0;
  for (int16_t v : s) mean += v;
  mean /= static_cast<double>(s.size());
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < mean && s[i] >= mean) ++crossings;
  }
  // For example, 441 rising crossings in 44100 samples at rate 44100 give 441 crossings a second.
  return crossings * static_cast<double>(rate) / static_cast<double>(s.size());
}

inline double Rms(const std::vector<int16_t>& s) {
  if (s.empty()) return 0;
  double sum = 0;
  // The sum is kept in double because squares near 32768² would soon overflow an int sum.
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

inline int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  // abs is taken on int, so -32768 gives 32768 without overflowing int16_t.
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// The index of the last sample louder than `threshold`, or -1.
inline long LastLoud(const std::vector<int16_t>& s, int threshold) {
  // Counting down with i-- > 0 visits index 0 last and stops there without the unsigned index
  // wrapping.
  for (size_t i = s.size(); i-- > 0;) {
    if (std::abs(static_cast<int>(s[i])) > threshold) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace measure
