#pragma once

#include "core/scene.h"

// The save and load screen. Stand-in: a plain scene.
class SaveLoadScene : public Scene {
 public:
};
