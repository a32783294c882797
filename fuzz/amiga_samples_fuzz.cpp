// The Amiga game's sample files ("hml0.wave", "hml1.wave"), cut by their tables as the sound start-up
// does.
#include <cstddef>
#include <cstdint>
#include <map>

#include "audio/chips/amiga_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<int, AmigaSample> table;
  (void)CutAmigaSamples(data, size, EffectSampleCuts(), table);
  (void)CutAmigaSamples(data, size, ToneSampleCuts(), table);
  return 0;
}
