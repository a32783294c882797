#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/formats/asset_load_error.h"

class AudioManager;
class Bitmap;
struct SFont_Font;

// The loaded data of the chosen game. So far only the members that start-up and the main loop call
// exist, as stand-ins: no data directory is ever found and no configuration file is read.
class AssetManager {
 public:
  AssetManager();
  ~AssetManager();
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  // Data-directory search: throws AssetLoadError when no game data directory is found.
  static std::filesystem::path FindGameDataDirectory();
  static bool HasAmigaGameFiles(const std::filesystem::path& dir, int game);
  static bool HasDosGameFiles(const std::filesystem::path& dir, int game);
  static void SaveGamePath(const std::filesystem::path& dir);

  // Configuration file: a missing key reads as an empty string.
  static std::string GetConfigValue(const std::string& key);
  static void SetConfigValue(const std::string& key, const std::string& value);

  // Game settings of the running game, written at exit.
  void SaveSettings();
  bool SkipIntro() const { return skipIntro_; }

  SFont_Font* GetMainFont() const { return mainFont_; }
  AudioManager* GetAudioManager() const { return audio_; }
  std::map<int, std::unique_ptr<Bitmap>>& GetCursorBitmaps() { return cursorBitmaps_; }

  // The game being played: 0 first game, 1 second game.
  int GetGame() const { return game_; }
  bool IsDos() const { return dos_; }

 private:
  bool skipIntro_ = false;
  int game_ = 0;
  bool dos_ = false;
  SFont_Font* mainFont_ = nullptr;
  AudioManager* audio_ = nullptr;
  std::map<int, std::unique_ptr<Bitmap>> cursorBitmaps_;
};
