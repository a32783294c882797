#include "data/asset_manager.h"

#include <SDL.h>

#include <exception>

#include "audio/audio_manager.h"
#include "data/config_file.h"
#include "data/exe_font.h"
#include "data/formats/game_text.h"
#include "data/formats/zip_member.h"
#include "gfx/bitmap.h"
#include "gfx/builtin_fonts.h"
#include "gfx/sfont.h"

bool gDosVersion = false;

namespace {

void LogZipWarning(const std::string& message) {
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
}

// A font from one of the pictures built into the program; null when it cannot be made.
SFont_Font* MakeBuiltinFont(BuiltinFont which, const char* loadError, const char* initError) {
  const std::vector<unsigned char> png = BuiltinFontPng(which);
  SDL_Surface* sheet = png.empty() ? nullptr : LoadImageFromMemory(png.data(), png.size());
  if (!sheet) throw AssetLoadError(loadError);
  SFont_Font* font = SFont_InitFont(sheet);
  if (!font) {
    SDL_FreeSurface(sheet);
    throw AssetLoadError(initError);
  }
  return font;
}

}  // namespace

AssetManager::AssetManager() {
  SetZipWarningSink(&LogZipWarning);
}

AssetManager::~AssetManager() {
  SFont_FreeFont(mainFont_);
  SFont_FreeFont(debugFont_);
  SFont_FreeFont(newspaperFont_);
  delete audio_;
}

void AssetManager::Init(const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  game_ = game;
  dos_ = dos;
  gDosVersion = dos;
  try {
    files_.DataPath() = dataDir;
    LoadEmbeddedFonts();
    std::string error;
    if (!LoadGame(game, &error)) throw AssetLoadError(error);
    GameText::Load(GetCurrentExeData(), game == 1);
    LoadMainFont();
    LoadStockPalettes();
    InitAudio(mute);
    LoadSettings();
  } catch (const AssetLoadError& e) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize asset manager: %s", e.what());
    throw;
  }
}

void AssetManager::ReadAssets() {
  try {
    GameFiles& files = GetGameFiles(game_);
    for (int i = 0; i < files.libTable.count; ++i) CacheLibPicture(files.libP, i, game_);
    LoadCarDecals();
    LoadCursors();
  } catch (const std::exception& e) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to read assets: %s", e.what());
    throw;
  }
}

// --- Game files ---

bool AssetManager::LoadGame(int game, std::string* error) {
  return files_.Load(game, error);
}

bool AssetManager::IsGameLoaded(int game) const {
  return files_.IsLoaded(game);
}

AssetManager::GameFiles& AssetManager::GetGameFiles(int game) {
  return files_.Get(game);
}

const AssetManager::GameFiles& AssetManager::FindGameFiles(int game) const {
  return files_.Find(game);
}

// --- Pictures ---

Bitmap* AssetManager::GetBitmap(const Asset& asset) {
  return pictures_.GetBitmap(asset);
}

void AssetManager::CacheLibPicture(const std::vector<uint8_t>& lib, int index, int game) {
  pictures_.UpdateAsset(lib, index, {}, game);
}

void AssetManager::UpdateAsset(const std::vector<uint8_t>& lib, int index,
                               const std::vector<HmLibColor>& paintPalette, int game) {
  pictures_.UpdateAsset(lib, index, paintPalette, game);
}

Bitmap* AssetManager::GetPaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                        const std::vector<uint16_t>& ramp) {
  return pictures_.GetPaletteVariant(lib, asset, ramp);
}

size_t AssetManager::HashPaintRamp(const std::vector<uint16_t>& ramp) {
  return PictureCache::HashPaintRamp(ramp);
}

std::vector<uint16_t> AssetManager::GetAssetColors(const Asset& asset) {
  return pictures_.GetAssetColors(asset);
}

void AssetManager::LoadCarDecals() {
  pictures_.LoadCarDecals(game_);
}

void AssetManager::LoadStockPalettes() {
  pictures_.LoadStockPalettes();
}

std::vector<HmLibColor> AssetManager::GetStockPalette(int n) const {
  return pictures_.GetStockPalette(n);
}

void AssetManager::LoadCursors() {
  pictures_.LoadCursors(GetCurrentExeData(), game_);
}

// --- Settings ---

std::filesystem::path AssetManager::GetConfigDirectory() {
  return ConfigFile::GetDirectory();
}

std::filesystem::path AssetManager::GetConfigFilePath() {
  return ConfigFile::GetFilePath();
}

std::filesystem::path AssetManager::GetSavesDirectory() {
  return ConfigFile::GetSavesDirectory();
}

std::map<std::string, std::string> AssetManager::ReadConfigFile() {
  return ConfigFile::Read();
}

bool AssetManager::WriteConfigFile(const std::map<std::string, std::string>& config) {
  return ConfigFile::Write(config);
}

std::string AssetManager::GetConfigValue(const std::string& key) {
  return ConfigFile::GetValue(key);
}

void AssetManager::SetConfigValue(const std::string& key, const std::string& value) {
  ConfigFile::SetValue(key, value);
}

std::filesystem::path AssetManager::LoadSavedGamePath() {
  return GameSettings::LoadSavedGamePath();
}

void AssetManager::SaveGamePath(const std::filesystem::path& dir) {
  GameSettings::SaveGamePath(dir);
}

void AssetManager::LoadSettings() {
  settings_.Load(game_, dos_, audio_);
}

void AssetManager::SaveSettings() {
  settings_.Save(game_, dos_, audio_);
}

int AssetManager::GetRaceSpeed() const {
  return settings_.GetRaceSpeed();
}

void AssetManager::SetRaceSpeed(int speed) {
  settings_.SetRaceSpeed(speed);
}

bool AssetManager::IsCarSetEnabled(int index) const {
  return settings_.IsCarSetEnabled(index);
}

void AssetManager::SetCarSetEnabled(int index, bool on) {
  settings_.SetCarSetEnabled(index, on);
}

void AssetManager::SetUpForTest(int game, bool dos, AudioManager* audio) {
  game_ = game;
  dos_ = dos;
  delete audio_;
  audio_ = audio;
}

// --- Fonts ---

void AssetManager::LoadEmbeddedFonts() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading fonts from embedded resources");
  if (!newspaperFont_) {
    newspaperFont_ = MakeBuiltinFont(BuiltinFont::Newspaper, "Failed to load embedded newspaper font",
                                     "Failed to initialize newspaper font");
  }
  if (!debugFont_) {
    debugFont_ = MakeBuiltinFont(BuiltinFont::Debug, "Failed to load embedded debug font",
                                 "Failed to initialize debug font");
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Newspaper and debug fonts loaded from embedded resources");
}

void AssetManager::LoadMainFont() {
  SFont_Font* font = LoadAmigaExeFont(GetCurrentExeData(), game_ == 1);
  if (font) {
    SFont_FreeFont(mainFont_);
    mainFont_ = font;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Main font loaded from Amiga Hollowmere executable");
    return;
  }
  // Text must never meet a null font; the newspaper face is the closest the program carries.
  if (!mainFont_) {
    mainFont_ = MakeBuiltinFont(BuiltinFont::Newspaper, "Failed to load embedded newspaper font",
                                "Failed to initialize newspaper font");
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No font in the game's executable, using the newspaper font");
  }
}
