#pragma once

#include "core/scene.h"

// Vodada Divad. Stand-in: a plain scene until the town scenes are built.
class GrudgeNight : public Scene {
 public:
  // Resets and starts the event.
  void Start() {}
};
