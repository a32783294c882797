#include "data/asset_manager.h"

#include "audio/audio_manager.h"
#include "gfx/bitmap.h"

AssetManager::AssetManager() = default;
AssetManager::~AssetManager() {
  delete audio_;
}
