#pragma once

#include "core/scene.h"

// The gas station. Stand-in: a plain scene.
class GasStation : public Scene {
 public:
};
