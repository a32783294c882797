#pragma once

#include <vector>

#include "audio/chips/adlib_notes.h"
#include "audio/sound_player.h"

// Stand-in: the AdLib effects player never opens its device, so the AdLib effects source is
// refused.
class AdlibSfx : public DevicePlayer {
 public:
  virtual bool Open(const std::vector<hm2mus::Patch>&) { return false; }
  // Effect 0..14 for `seconds` (0: its own length, or held until stopped).
  virtual void PlayEffect(int, double) {}
  virtual void StopEffect(int) {}
  virtual void StartBayTone() {}
  virtual void SetBayTone(int) {}
  virtual void StopBayTone() {}
};
