#pragma once

#include "core/scene.h"

// The intro. Stand-in: the running game's newspaper front page with
// the game's title in the status bar, so that the game's own pictures and font are on screen.
class Intro : public Scene {
 public:
  void Init(bool debug) override;
};
