/*
 * Converts signed 8-bit mono samples at a clamped input rate into 16-bit stereo at kOneShotRate,
 * interpolating linearly between neighbouring samples and scaling by the volume. OneShotFrames
 * sets the output length, and ConvertOneShot writes each frame's value to both channels.
 */
#include "audio/chips/oneshot_convert.h"

#include <algorithm>

namespace {

int HeldRate(int rate) {
  return std::clamp(rate, kOneShotMinRate, kOneShotMaxRate);
}

}  // namespace

size_t OneShotFrames(size_t samples, int rate) {
  const uint64_t r = static_cast<uint64_t>(HeldRate(rate));
  // Rounds up, e.g. 100 samples at 11025 Hz: (2205000 + 11024) / 11025 = 200 frames.
  return static_cast<size_t>((uint64_t{samples} * kOneShotRate + r - 1) / r);
}

void ConvertOneShot(const int8_t* samples, size_t count, int rate, float factor, std::vector<int16_t>& out) {
  const size_t frames = samples ? OneShotFrames(count, rate) : 0;
  out.resize(frames * 2);
  if (frames == 0) return;
  const uint64_t r = static_cast<uint64_t>(HeldRate(rate));
  // Frames is nonzero only when count is at least 1, so this never wraps.
  const size_t last = count - 1;
  for (size_t j = 0; j < frames; ++j) {
    // Source position j * r / 22050 in whole samples and a fraction.
    const uint64_t pos = j * r;
    // The clamp keeps the rounded-up tail frames from reading past the input. The last sample
    // pairs with itself.
    const size_t i = std::min<size_t>(static_cast<size_t>(pos / kOneShotRate), last);
    const float frac = static_cast<float>(pos % kOneShotRate) / kOneShotRate;
    const float a = samples[i];
    const float b = samples[std::min(i + 1, last)];
    // Times 256 maps -128 to -32768 and 127 to 32512.
    const auto converted = static_cast<int16_t>((a + (b - a) * frac) * 256.0f);
    const int16_t v = ScaleOneShot(converted, factor);
    out[2 * j] = v;
    out[2 * j + 1] = v;
  }
}
