#pragma once

#include "core/scene.h"

// The second game's ending. Stand-in: a plain scene.
class Hm2Ending : public Scene {
 public:
};
