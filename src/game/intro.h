#pragma once

#include "core/scene.h"

// The intro. Stand-in: a plain scene until the game flow is built.
class Intro : public Scene {
 public:
};
