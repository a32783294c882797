#pragma once

#include "core/scene.h"

// The game-over menu. Stand-in: a plain scene until the game flow is built.
class GameOverMenu : public Scene {
 public:
};
