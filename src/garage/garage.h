#pragma once

#include "core/scene.h"

// The garage. Stand-in: a plain scene.
class Garage : public Scene {
 public:
};
