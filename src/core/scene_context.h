#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "data/formats/art_source.h"

class AssetManager;
class Career;
class SoundService;

// What a scene works with, handed to it at Init: the loaded game, the game clock, the shared random
// engine, the sound system, which pictures the game shows, the career and the scene being shown. The State
// hands every scene its own; a test hands a scene one of fakes. A member left empty is done without (no game
// pictures, clock 0, no sound).
struct SceneContext {
  AssetManager* assets = nullptr;
  // The game clock in ms; it stands still while the game is paused.
  std::function<uint64_t()> clock;
  std::mt19937* random = nullptr;
  SoundService* sound = nullptr;
  std::function<ArtSource()> artSource;
  Career* career = nullptr;
  // The id of the scene being shown (SceneId); its car stands at that scene's height.
  std::function<int()> sceneId;
  // Switches the game to the scene (State::SetScene); empty: the scene stays.
  std::function<void(int)> setScene;
  // Sets the save and load scene up: mode 1 save, 0 load; it returns to returnScene when done.
  std::function<void(int mode, int returnScene)> configureSaveLoad;
  // Prepares tonight's Vodada Divad (entry fee, field) before the switch to it.
  std::function<void()> startGrudgeNight;

  uint64_t Now() const { return clock ? clock() : 0; }
  int SceneIdNow() const { return sceneId ? sceneId() : 0; }
  ArtSource Art() const { return artSource ? artSource() : ART_AMIGA; }
};
