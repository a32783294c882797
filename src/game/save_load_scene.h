#pragma once

#include "core/scene.h"

// The save and load screen. Stand-in: a plain scene that keeps what it was set up for.
class SaveLoadScene : public Scene {
 public:
  // mode 1 save, 0 load; returnScene is where the player goes when done.
  void Configure(int newMode, int newReturnScene) {
    mode = newMode;
    returnScene = newReturnScene;
  }
  int GetMode() const { return mode; }
  int GetReturnScene() const { return returnScene; }

 private:
  int mode = 0;
  int returnScene = 0;
};
