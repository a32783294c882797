#include "data/asset_manager.h"

#include "audio/audio_manager.h"
#include "gfx/bitmap.h"

AssetManager::AssetManager() = default;
AssetManager::~AssetManager() {
  delete audio_;
}

std::filesystem::path AssetManager::FindGameDataDirectory() {
  throw AssetLoadError("No game data directory found");
}

bool AssetManager::HasAmigaGameFiles(const std::filesystem::path&, int) {
  return false;
}
bool AssetManager::HasDosGameFiles(const std::filesystem::path&, int) {
  return false;
}
void AssetManager::SaveGamePath(const std::filesystem::path&) {}

std::string AssetManager::GetConfigValue(const std::string&) {
  return {};
}
void AssetManager::SetConfigValue(const std::string&, const std::string&) {}

void AssetManager::SaveSettings() {}

void AssetManager::Init(const std::filesystem::path&, bool, int game, bool dos) {
  game_ = game;
  dos_ = dos;
}
