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

// The loaded data of the chosen game. So far only the members that start-up, the main loop and the
// settings call exist; the game's files are not loaded yet.
class AssetManager {
 public:
  AssetManager();
  ~AssetManager();
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  // One place where a game data directory may be; label says where it comes from, for the log.
  struct GameSearchPath {
    std::filesystem::path path;
    const char* label;
  };

  // Game data directory. The places tried, in order: the current directory and the two above it, the
  // program's folder and the three above it, then $HOLLOWMERE_DATA. Built afresh on every call.
  static std::vector<GameSearchPath> GetGameSearchPaths();
  // The saved game_path when it holds a game, else the first search place that does (which is then
  // saved as game_path). Throws AssetLoadError when no place holds a game.
  static std::filesystem::path FindGameDataDirectory();
  // Both Amiga disk images of the game (0 or 1), loose in dir or both inside the game's Amiga zip.
  static bool HasAmigaGameFiles(const std::filesystem::path& dir, int game);
  // The game's Amiga files and its DOS data (loose LIB1 and data file, or the data file in the DOS zip).
  static bool HasDosGameFiles(const std::filesystem::path& dir, int game);
  // dir holds the Amiga files of at least one game; logs a warning when it does not.
  static bool ValidateGamePath(const std::filesystem::path& dir);

  // Configuration folder: beside the program when "portable.txt" is there, else the preference
  // folder; empty when SDL gives neither (then nothing is read or written).
  static std::filesystem::path GetConfigDirectory();
  static std::filesystem::path GetConfigFilePath();
  // The configuration folder's "saves"; not created here. Empty without a configuration folder.
  static std::filesystem::path GetSavesDirectory();
  // Every key=value line of config.txt (the later of two equal keys wins); empty without a file.
  static std::map<std::string, std::string> ReadConfigFile();
  // Rewrites config.txt from the map, one line per key in key order. The old file is replaced only
  // once the new one is completely written; false (and logged) when that failed.
  static bool WriteConfigFile(const std::map<std::string, std::string>& config);
  // A missing key reads as an empty string. Both read the file afresh; Set rewrites it.
  static std::string GetConfigValue(const std::string& key);
  static void SetConfigValue(const std::string& key, const std::string& value);
  // The saved game_path when that path exists, else empty.
  static std::filesystem::path LoadSavedGamePath();
  static void SaveGamePath(const std::filesystem::path& dir);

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

  // Game settings of the running game: option flags, race speed, car sets and, with sound, volumes
  // and sound sources. A bad value skips its own key only.
  void LoadSettings();
  // Writes those settings back into config.txt, keeping every other key.
  void SaveSettings();
  int GetRaceSpeed() const;
  // Clamped to 6..15 by the race code.
  void SetRaceSpeed(int speed);
  int GetRecordScale() const { return recordScale_; }
  // Car sets by index into GetCarSetDefs(); out-of-range indices read as off and are not stored.
  int GetCarSetCount() const { return static_cast<int>(carSets_.size()); }
  bool IsCarSetEnabled(int index) const;
  void SetCarSetEnabled(int index, bool on);
  // Test seam: what Init sets for the settings (game, version, sound). Takes ownership of audio.
  void SetUpForTest(int game, bool dos, AudioManager* audio);

  // Option flags, changed through references by the settings dialog; their configuration keys bear
  // the same names.
  bool debug_show_zone_overlays = false;
  bool hill_occlusion = false;
  bool extra_animations = false;
  bool better_clickboxes = false;
  bool analog_steering = false;
  bool uncap_top_speed = false;
  bool hm2_fix_bugs = false;
  bool smooth_racing = false;
  bool SkipIntro() const { return skipIntro_; }

  SFont_Font* GetMainFont() const { return mainFont_; }
  AudioManager* GetAudioManager() const { return audio_; }
  std::map<int, std::unique_ptr<Bitmap>>& GetCursorBitmaps() { return cursorBitmaps_; }

  // The game being played: 0 first game, 1 second game.
  int GetGame() const { return game_; }
  bool IsDos() const { return dos_; }

 private:
  // What a car set holds once loaded; for now only whether the player enabled it.
  struct CarSetAssets {
    bool enabled = false;
  };

  int recordScale_ = 2;
  std::vector<CarSetAssets> carSets_ = std::vector<CarSetAssets>(CarSetDefCount());
  static size_t CarSetDefCount();
  bool skipIntro_ = false;
  int game_ = 0;
  bool dos_ = false;
  SFont_Font* mainFont_ = nullptr;
  AudioManager* audio_ = nullptr;
  std::map<int, std::unique_ptr<Bitmap>> cursorBitmaps_;
};
