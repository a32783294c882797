#pragma once

#include "core/scene.h"

// The first game's ending. Stand-in: a plain scene.
class Ending : public Scene {
 public:
};
