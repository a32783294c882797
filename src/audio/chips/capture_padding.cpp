/*
 * Works out the silence-padded length: at 44100 Hz stereo after 1000 ms, a file under 141120 bytes
 * becomes 176400.
 */
#include "audio/chips/capture_padding.h"

int64_t CapturePaddedLength(int64_t bytesWritten, uint64_t elapsedMs, int rate, int channels) {
  if (rate <= 0 || channels <= 0) return bytesWritten;
  const int64_t frameBytes = int64_t{channels} * 2;
  const int64_t expected = static_cast<int64_t>(elapsedMs) * rate / 1000 * frameBytes;
  return bytesWritten + (rate / 5) * frameBytes < expected ? expected : bytesWritten;
}
