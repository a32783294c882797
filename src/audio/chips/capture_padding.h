#pragma once

#include <cstdint>

// The capture files' rule for keeping each source in step with the wall clock: a file that has
// fallen more than 200 ms behind (its source started late, was silent or paused) is filled with
// silence up to the clock. Returns the length the file should have before the next data is written:
// floor(elapsedMs x rate / 1000) frames of channels x 2 bytes when bytesWritten + rate / 5 frames is
// below that, else bytesWritten.
int64_t CapturePaddedLength(int64_t bytesWritten, uint64_t elapsedMs, int rate, int channels);
