#pragma once

#include <cstdint>
#include <vector>

#include "audio/sound_player.h"

// Stand-in: the C64 effects player never opens, so the C64 effects source is refused.
class C64Sfx : public DevicePlayer {
 public:
  virtual bool Open(const std::vector<uint8_t>&) { return false; }
  // Routine `routine` of the C64 program for `seconds` (0: until it ends or is stopped).
  virtual void Play(int, double) {}
  virtual void Stop() {}
};
