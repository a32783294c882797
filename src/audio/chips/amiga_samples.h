#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// The Amiga game's effect samples: two raw files of signed 8-bit mono samples on its first disk,
// "hml0.wave" (engine and effects) and "hml1.wave" (a tone and three drum sounds of the music), cut
// at fixed offsets into a table keyed by sound id.

struct AmigaSample {
  std::vector<int8_t> data;
  int rate = 22050;  // playback rate, Hz
  uint32_t oneShotLength = 0;
  uint32_t repeatLength = 0;
  bool loop = false;
};

// One row of a cutting table. `log` is the row's printf format (null for none) with two unsigned
// arguments: the length cut and `logArg` (an offset, a rate or an Amiga period).
struct AmigaSampleCut {
  int id;
  uint32_t offset;
  uint32_t length;  // 0 in the last row of hml1.wave: the rest of the file
  int rate;
  const char* log;
  uint32_t logArg;
};

// The rows of each file in the order they are cut. A row is cut only when the file holds offset +
// length bytes (the last row of hml1.wave: when it holds at least its offset).
const std::vector<AmigaSampleCut>& EffectSampleCuts();
const std::vector<AmigaSampleCut>& ToneSampleCuts();

// False, and `out` untouched, for null bytes or length 0; else `out` holds a copy at `rate`.
bool CopySample(const void* bytes, size_t length, AmigaSample& out, int rate);

// Cuts the file by its table into `table` (an id cut again replaces its entry). Returns the rows cut,
// each with the length actually taken.
std::vector<AmigaSampleCut> CutAmigaSamples(const uint8_t* bytes, size_t size,
                                            const std::vector<AmigaSampleCut>& cuts,
                                            std::map<int, AmigaSample>& table);
