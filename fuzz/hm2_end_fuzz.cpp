// The second game's ending animation (HM2_end): every rectangle and sprite it accepts lies inside
// what it read, and a refused file leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/formats/hm2_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  Hm2End out;
  if (!ParseHm2End(bytes, out)) {
    if (!out.rects.empty() || !out.frames.empty()) std::abort();
    return 0;
  }
  for (const Hm2EndFrame& frame : out.frames) {
    if (frame.sprites.empty() || frame.mark == 0) std::abort();
    for (const Hm2EndSprite& s : frame.sprites) {
      if (s.rect < 0 || s.rect >= static_cast<int>(out.rects.size())) std::abort();
    }
  }
  return 0;
}
