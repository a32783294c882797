#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/scene_context.h"

// What a scene under test is handed: the test's own services and pictures, the game clock read from
// *now, and the scenes it switches to appended to *switched.
inline SceneContext MakeTestSceneContext(AssetManager* assets, const uint64_t* now, std::mt19937* random,
                                         SoundService* sound, ArtSource art, Career* career, int sceneId,
                                         std::vector<int>* switched) {
  SceneContext context;
  context.assets = assets;
  context.clock = [now] { return *now; };
  context.random = random;
  context.sound = sound;
  context.artSource = [art] { return art; };
  context.career = career;
  context.sceneId = [sceneId] { return sceneId; };
  context.setScene = [switched](int id) { switched->push_back(id); };
  return context;
}
