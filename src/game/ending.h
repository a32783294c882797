#pragma once

#include "core/scene.h"

// The first game's ending. Stand-in: a plain scene until the game flow is built.
class Ending : public Scene {
 public:
};
