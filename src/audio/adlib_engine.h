#pragma once

#include "audio/sound_player.h"

// Stand-in: the AdLib engine player never opens its device, so the AdLib engine source is refused.
class AdlibEngine : public EngineTonePlayer {
 public:
  virtual bool Open() { return false; }
  virtual void SetMotionFrequency(int) {}
  virtual void SetMufflerRemoved(bool) {}
};
