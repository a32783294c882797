#pragma once

#include "core/scene.h"

// The garage. Stand-in: a plain scene until the garage is built.
class Garage : public Scene {
 public:
};
