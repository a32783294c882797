#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene.h"
#include "data/asset_manager.h"

// The one game object of a run. Only what start-up and the main loop call exists so far.
class State {
 public:
  State();
  ~State();

  // Starts the asset manager for the chosen game and version and creates the scenes.
  void Init(bool debug, const std::filesystem::path& dataDir, bool mute, int game, bool dos);
  // Advances the career clock by the frame time (capped by the caller).
  void Update(uint64_t dtMs);
  void SetScene(int id);

  int GetSceneId() const { return sceneId_; }
  Scene* GetCurrentScene() const { return currentScene_; }
  void SetFrameDelta(uint64_t ms) { frameDelta_ = ms; }
  uint64_t GetFrameDelta() const { return frameDelta_; }
  AssetManager& GetAssetManager() { return *assets_; }

  // Releases every scene and the loaded data (their textures) before the renderer goes.
  void Shutdown();

 private:
  std::unique_ptr<AssetManager> assets_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* currentScene_ = nullptr;
  int sceneId_ = -1;
  uint64_t frameDelta_ = 0;
};

// The global instance; it exists from first use to the end of the process.
State& GetState();
