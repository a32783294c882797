#pragma once

#include "core/scene.h"

// The gas station. Stand-in: a plain scene until the town scenes are built.
class GasStation : public Scene {
 public:
};
