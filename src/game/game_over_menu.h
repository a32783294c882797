#pragma once

#include "core/scene.h"

// The game-over menu. Stand-in: a plain scene.
class GameOverMenu : public Scene {
 public:
};
