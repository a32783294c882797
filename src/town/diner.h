#pragma once

#include "core/scene.h"

// The diner. Stand-in: a plain scene until the town scenes are built.
class Diner : public Scene {
 public:
};
