#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/formats/asset_load_error.h"

class AudioManager;
class Bitmap;
struct SFont_Font;

// The key of a cached picture: kind (0 plain, 1 opaque, 2 animated strip), source (1 the game's
// sprite library), picture id and game. Stand-in until the bitmap cache is built.
struct Asset {
  int kind = 0;
  int source = 1;
  int id = 0;
  int game = 0;
  bool operator==(const Asset& o) const {
    return kind == o.kind && source == o.source && id == o.id && game == o.game;
  }
};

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

  // Stand-in: only remembers the game and version; nothing is loaded yet.
  void Init(const std::filesystem::path& dataDir, bool mute, int game, bool dos);
  // Stand-in: nothing to read yet.
  void ReadAssets() {}

  // Stand-in: the bitmap cache is empty, so every key misses (null).
  Bitmap* GetBitmap(const Asset& asset) { return (void)asset, nullptr; }
  // Stand-in: the 12-bit colour words a picture is drawn with; none while nothing is loaded.
  std::vector<uint16_t> GetAssetColors(const Asset& asset) const {
    return (void)asset, std::vector<uint16_t>{};
  }
  // Stand-in: no debug font yet.
  SFont_Font* GetDebugFont() const { return nullptr; }

  // Game settings of the running game, written at exit.
  void SaveSettings();
  bool SkipIntro() const { return skipIntro_; }

  SFont_Font* GetMainFont() const { return mainFont_; }
  AudioManager* GetAudioManager() const { return audio_; }
  std::map<int, std::unique_ptr<Bitmap>>& GetCursorBitmaps() { return cursorBitmaps_; }

  // The game being played: 0 first game, 1 second game.
  int GetGame() const { return game_; }
  bool IsDos() const { return dos_; }

  // Option flag of the settings: the debug mode outlines every zone. Changed through references.
  bool debug_show_zone_overlays = false;

 private:
  bool skipIntro_ = false;
  int game_ = 0;
  bool dos_ = false;
  SFont_Font* mainFont_ = nullptr;
  AudioManager* audio_ = nullptr;
  std::map<int, std::unique_ptr<Bitmap>> cursorBitmaps_;
};
