#pragma once

#include "core/scene.h"

// The name entry. Stand-in: a plain scene until the game flow is built.
class NameEntry : public Scene {
 public:
};
