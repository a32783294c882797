#pragma once

#include <cstdint>
#include <vector>

#include "audio/chips/pcspk_effects.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/sound_player.h"

// Stand-in: the PC-speaker effects player never opens its device, so the facade drops it and plays
// the Amiga samples in its place.
class PcSpeakerSfx : public DevicePlayer {
 public:
  virtual bool Open() { return false; }
  virtual void SetLoops(const std::vector<pcspk::LoopSong>&) {}
  virtual void SetSecondGame(bool) {}
  virtual void SetMufflerRemoved(bool) {}
  virtual void SetEngineRpm(int) {}
  // A timer divisor for the engine of a car moving in a scene.
  virtual void SetEngineDivisor(uint16_t) {}
  virtual void StartEngine() {}
  virtual void StopEngine() {}
  // Loop `index` for `seconds` (0: until stopped).
  virtual void PlayLoop(int, double) {}
  virtual void StopLoop() {}
  // 0 ends the tone.
  virtual void SetBayTone(uint16_t) {}
  virtual void PlaySiren(double) {}
  virtual void PlayScreech(double) {}
  virtual void Play(pcspk::Effect) {}
};
