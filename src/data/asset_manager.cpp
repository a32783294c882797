#include "data/asset_manager.h"

#include "audio/audio_manager.h"
#include "gfx/bitmap.h"

AssetManager::AssetManager() = default;
AssetManager::~AssetManager() {
  delete audio_;
}

void AssetManager::Init(const std::filesystem::path&, bool, int game, bool dos) {
  game_ = game;
  dos_ = dos;
  LoadSettings();
}
