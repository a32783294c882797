#pragma once

#include <cstdint>
#include <vector>

#include "audio/sound_player.h"

// Stand-in: the C64 engine player never opens, so the C64 engine source is refused.
class C64Engine : public EngineTonePlayer {
 public:
  virtual bool Open(const std::vector<uint8_t>&) { return false; }
  // The drive-in or drive-out routine; far when the car is more than 19 from its place.
  virtual void StartMotion(bool) {}
  virtual void StartBayIdle(int) {}
  virtual void SetBayIdle(int) {}
};
