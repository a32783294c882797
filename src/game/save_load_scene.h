#pragma once

#include "core/scene.h"

// The save and load screen. Stand-in: a plain scene until the game flow is built.
class SaveLoadScene : public Scene {
 public:
};
