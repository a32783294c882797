#pragma once

#include "core/scene.h"

// The second game's ending. Stand-in: a plain scene until the game flow is built.
class Hm2Ending : public Scene {
 public:
};
