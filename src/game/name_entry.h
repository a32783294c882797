#pragma once

#include "core/scene.h"

// The name entry. Stand-in: its own background picture in the first
// game (the second game's front page in the second) with the game's title in the status bar.
class NameEntry : public Scene {
 public:
  void Init(bool debug) override;
};
