#pragma once

#include "core/scene.h"

// The diner. Stand-in: a plain scene.
class Diner : public Scene {
 public:
};
