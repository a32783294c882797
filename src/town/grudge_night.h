#pragma once

#include "core/scene.h"

// Vodada Divad. Stand-in: a plain scene.
class GrudgeNight : public Scene {
 public:
  // Resets and starts the event.
  void Start() {}
};
