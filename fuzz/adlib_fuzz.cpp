// The second game's AdLib files: the instrument bank (MHM.SND), the songs (MHM*.MUS) compiled into
// register writes with the bank, and the effects played with it. The first two input bytes give the
// bank's length; the rest is the song.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/chips/adlib_bank.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/adlib_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t bankSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  data += 2;
  size -= 2;
  if (bankSize > size) bankSize = size;
  std::vector<hm2mus::Patch> patches;
  (void)hm2mus::ParseBank(data, bankSize, patches);
  for (int effect = 0; effect < 15; ++effect) (void)hm2mus::CompileEffect(effect, patches, effect % 3, 0.5);
  std::vector<hm2mus::MusEvent> events;
  if (hm2mus::ParseSong(data + bankSize, size - bankSize, events))
    (void)hm2mus::CompileSong(events, patches, 140.0);
  return 0;
}
