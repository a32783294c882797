#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/car_set_assets.h"
#include "data/dos_art.h"
#include "data/formats/art_source.h"
#include "data/formats/asset_load_error.h"
#include "data/formats/lib_p.h"
#include "data/game_files_loader.h"
#include "data/game_settings.h"
#include "data/picture_cache.h"
#include "gfx/lib_color.h"

class AudioManager;
class Bitmap;
struct SFont_Font;

// The loaded data of the chosen game: the files of each game loaded so far, the decoded pictures
// with their palette variants, the fonts, the mouse pointers, the settings and the sound system.
// Main thread only. Pointers it hands out stay valid until it is destroyed. Inside, the game files,
// the pictures and the settings are pieces of their own; this class forwards to them.
class AssetManager {
 private:
  // Declared first: the option flags below refer into the settings.
  GameFilesLoader files_;
  PictureCache pictures_{files_};
  DosArt dosArt_;
  CarSetStore carSets_;
  GameSettings settings_;

 public:
  using GameFiles = GameFilesLoader::GameFiles;
  // What each car set brings along (its files and pictures), one per GetCarSetDefs() entry.
  using CarSetAssets = ::CarSetAssets;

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
  // A disk image of the game, or its Amiga zip, lies in dir by name, usable or not: a load of the game
  // reads it, and fails on its damage or on the other image's absence rather than on the game's.
  static bool HasAmigaGameFileNames(const std::filesystem::path& dir, int game);
  // A game copied half: one of its disk images lies loose in dir without the other, and its Amiga zip
  // is not there. The image there (its name as it lies) and the name of the one missing.
  struct HalfCopiedGame {
    std::string present;
    std::string missing;
  };
  static std::optional<HalfCopiedGame> FindHalfCopiedGame(const std::filesystem::path& dir, int game);
  // The game from whose files the game borrows pictures (the first game's, for the second) when they
  // lie in dir but their disk images would not load: one missing, damaged or unreadable. A start of the
  // game is refused then, with the ways on. The lender and why, as its load says it.
  struct RefusingLender {
    int game;
    std::string problem;
  };
  static std::optional<RefusingLender> FindRefusingLender(const std::filesystem::path& dir, int game);
  // The game's disk images and Amiga zip that lie in dir, by their names there.
  static std::vector<std::string> FindAmigaGameFileNames(const std::filesystem::path& dir, int game);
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

  // Loads the chosen game (0 first, 1 second) from dataDir: built-in fonts, the game's Amiga files,
  // its text, its font, the stock palettes, sound and settings. Throws AssetLoadError when the game
  // cannot be loaded.
  void Init(const std::filesystem::path& dataDir, bool mute, int game, bool dos);
  // Decodes every picture of the running game, then loads the DOS art, the decal sheet, the mouse
  // pointers, the DOS decals and the car sets. Any exception is logged as "Failed to read assets: %s"
  // (below warning priority: start-up reports it) and thrown on.
  void ReadAssets();

  // Loads the game's Amiga files once; true at once when already loaded. On failure false with
  // "<title>: <reason>" in *error (when not null); nothing of the attempt is kept.
  bool LoadGame(int game, std::string* error);
  bool IsGameLoaded(int game) const;
  // The record, inserted empty when absent.
  GameFiles& GetGameFiles(int game);
  // The record, or a shared empty one when absent; inserts nothing.
  const GameFiles& FindGameFiles(int game) const;
  std::vector<uint8_t>& GetLibP(int game) { return GetGameFiles(game).libP; }
  std::vector<uint8_t>& GetExeData(int game) { return GetGameFiles(game).exe; }
  std::vector<uint8_t>& GetDataFile(int game) { return GetGameFiles(game).dataFile; }
  LibPDirectory& GetLibTable(int game) { return GetGameFiles(game).libTable; }
  std::vector<uint8_t>& GetCurrentExeData() { return GetGameFiles(game_).exe; }
  std::vector<uint8_t>& GetCurrentLibStart() { return GetGameFiles(game_).libStart; }
  std::vector<uint8_t>& GetCurrentLibP() { return GetGameFiles(game_).libP; }
  std::vector<uint8_t>& GetCurrentDataFile() { return GetGameFiles(game_).dataFile; }
  std::vector<uint8_t>& GetCurrentEndingData() { return GetGameFiles(game_).ending; }
  std::vector<std::vector<uint16_t>>& GetCurrentExePalettes() { return GetGameFiles(game_).exePalettes; }
  const std::vector<uint8_t>& GetCurrentDisk2Image() const { return FindGameFiles(game_).disk2; }

  // The pictures of the loaded games, kept by the picture cache (PictureCache says what each promises).
  Bitmap* GetBitmap(const Asset& asset);
  size_t GetCachedPictureCount() const { return pictures_.GetCachedPictureCount(); }
  // Decode lib.p picture `index` of `game` and append it under its own key. A picture that cannot
  // be decoded is logged once and never tried again.
  void CacheLibPicture(const std::vector<uint8_t>& lib, int index, int game);
  void UpdateAsset(const std::vector<uint8_t>& lib, int index, const std::vector<HmLibColor>& paintPalette,
                   int game);
  Bitmap* GetPaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                            const std::vector<uint16_t>& ramp);
  static size_t HashPaintRamp(const std::vector<uint16_t>& ramp);
  std::vector<uint16_t> GetAssetColors(const Asset& asset);

  // The first game's decal sheet (a crop of its picture 280); null before ReadAssets and in the
  // second game. LoadCarDecals throws AssetLoadError("Failed to load car decals") without it.
  void LoadCarDecals();
  Bitmap* GetCarDecals() const { return pictures_.GetCarDecals(); }

  void LoadStockPalettes();
  std::vector<HmLibColor> GetStockPalette(int n) const;

  // The six mouse pointers (0..5) from the running game's executable.
  void LoadCursors();
  std::map<int, std::unique_ptr<Bitmap>>& GetCursorBitmaps() { return pictures_.GetCursorBitmaps(); }

  // --- DOS art (DosArt says what each promises) ---

  // A DOS file of the game data: the loose file, else the zip's member; empty (with an info line
  // naming label) when neither gives bytes.
  static std::vector<uint8_t> ReadFileOrZipMember(const std::filesystem::path& loose,
                                                  const std::filesystem::path& zip, const std::string& member,
                                                  const std::string& label);
  // With the DOS flag: the game's DOS files, the art source and the DOS font (which replaces the main
  // font); without it the art source stays the Amiga pictures.
  void LoadDosArt();
  void LoadDosDecals();
  Bitmap* GetDosBitmapForAsset(const Asset& asset) { return dosArt_.GetBitmapForAsset(asset); }
  std::vector<uint8_t> ReadDosExeBlock(int segment, int offset, size_t length) const {
    return dosArt_.ReadExeBlock(segment, offset, length);
  }
  Bitmap* GetDosPaletteVariant(int index, const std::vector<uint16_t>& ramp, bool firstGameCars) {
    return dosArt_.GetPaletteVariant(index, ramp, firstGameCars);
  }
  std::unique_ptr<Bitmap> MakeDosBitmap(int dosId, const std::vector<uint16_t>& ramp, int slotA, int slotB,
                                        bool firstGameCars);
  std::vector<uint8_t> GetDosPictureIndices(int dosId, int* width, int* height) {
    return dosArt_.GetPictureIndices(dosId, width, height);
  }
  std::unique_ptr<Bitmap> MakeDosLib1Bitmap(int index, const std::vector<HmLibColor>& palette);
  Bitmap* GetDosMaskedBitmap(int picture, int mask) { return dosArt_.GetMaskedBitmap(picture, mask); }
  std::vector<bool> GetDosPictureMask(int index) { return dosArt_.GetPictureMask(index); }
  Bitmap* GetDosDecal(int index) const { return dosArt_.GetDecal(index); }
  bool HasDosDecals() const { return dosArt_.HasDecals(); }
  bool HasFirstGameDosCars() const { return dosArt_.HasFirstGameDosCars(); }
  const std::vector<uint8_t>& GetDosDataFile() const { return dosArt_.GetDataFile(); }
  const DosLibDirectory& GetDosLib2Entries() const { return dosArt_.GetLib2Entries(); }
  const std::vector<uint8_t>& GetFirstGameDosDataFile() const { return dosArt_.GetFirstGameDataFile(); }
  const DosLibDirectory& GetFirstGameDosLib2Entries() const { return dosArt_.GetFirstGameLib2Entries(); }
  std::vector<uint8_t>& GetDosExeData() { return dosArt_.GetExeData(); }
  const std::vector<uint8_t>& GetDosShapeData() const { return dosArt_.GetShapeData(); }

  // --- Car sets, by index into GetCarSetDefs(); indices outside it give false, null or empty ---

  // Enables the running game's own set, loads the other game's Amiga files for its set and reads the
  // files of every set that comes in an archive. Throws AssetLoadError when the other game's files lie
  // in the folder but cannot be loaded: the running game draws some of its screens with them. When
  // they are not there at all, one warning says which screens stay dark.
  void LoadCarSets();
  bool IsCarSetAvailable(int set) const;
  const std::vector<uint8_t>& GetCarSetData(int set) const { return carSets_.GetData(set); }
  DosLibDirectory& GetCarSetSpriteTable(int set) { return carSets_.GetSpriteTable(set); }
  // The running game's own set always; another when enabled, available and drawable in the art mode.
  bool IsCarSetActive(int set) const;
  bool IsCarSetUsableInArtMode(int set) const;
  Bitmap* GetCarSetBitmap(int set, int sprite) { return carSets_.GetBitmap(set, sprite, dosArt_); }
  Bitmap* GetCarSetPaletteVariant(int set, int sprite, const std::vector<uint16_t>& ramp) {
    return carSets_.GetPaletteVariant(set, sprite, ramp, dosArt_);
  }

  // Built-in newspaper and debug fonts; throws AssetLoadError when either cannot be made.
  void LoadEmbeddedFonts();
  // The font of the running game's executable; without one the main font becomes a copy of the
  // built-in newspaper font, so it is never null after Init.
  void LoadMainFont();
  SFont_Font* GetMainFont() const { return mainFont_; }
  SFont_Font* GetDebugFont() const { return debugFont_; }
  SFont_Font* GetNewspaperFont() const { return newspaperFont_; }

  // Makes the sound facade (none when muted or when its start fails) and hands it every piece of
  // sound data found in the game data directory: the Amiga samples and music of disk 1, the DOS
  // executables' PC-speaker music and loops, the AdLib bank and songs, the C64 disk.
  void InitAudio(bool mute);
  // The first game's DOS executable after unpacking, when the sound start-up found one; else empty.
  const std::vector<uint8_t>& GetDosExeImage() const { return dosExe_; }

  // Game settings of the running game: option flags, race speed, car sets and, with sound, volumes
  // and sound sources. A bad value skips its own key only.
  void LoadSettings();
  // Writes those settings back into config.txt, keeping every other key.
  void SaveSettings();
  int GetRaceSpeed() const;
  // Clamped to 6..15 by the race code.
  void SetRaceSpeed(int speed);
  int GetRecordScale() const { return settings_.GetRecordScale(); }
  // The player's choice of car sets; out-of-range indices read as off and are not stored, and the
  // running game's own set cannot be switched.
  int GetCarSetCount() const { return settings_.GetCarSetCount(); }
  bool IsCarSetEnabled(int index) const;
  void SetCarSetEnabled(int index, bool on);
  // Test seam: what Init sets for the settings (game, version, sound). Takes ownership of audio.
  void SetUpForTest(int game, bool dos, AudioManager* audio);
  // Test seam: InitAudio makes its facade with this instead of new AudioManager().
  void SetAudioFactoryForTest(std::function<AudioManager*()> factory) { audioFactory_ = std::move(factory); }

  // Option flags, changed through references by the settings dialog; their configuration keys bear
  // the same names.
  bool& debug_show_zone_overlays = settings_.debug_show_zone_overlays;
  bool& hill_occlusion = settings_.hill_occlusion;
  bool& extra_animations = settings_.extra_animations;
  bool& better_clickboxes = settings_.better_clickboxes;
  bool& analog_steering = settings_.analog_steering;
  bool& uncap_top_speed = settings_.uncap_top_speed;
  bool& hm2_fix_bugs = settings_.hm2_fix_bugs;
  bool& smooth_racing = settings_.smooth_racing;
  bool SkipIntro() const { return settings_.SkipIntro(); }
  bool& SkipIntro() { return settings_.SkipIntro(); }

  AudioManager* GetAudioManager() const { return audio_; }
  std::filesystem::path& GetDataPath() { return files_.DataPath(); }

  // The game being played: 0 first game, 1 second game.
  int GetGame() const { return game_; }
  bool IsDos() const { return dos_; }

 private:
  // Warns once that the files of `lender`, whose pictures the running game draws some screens with,
  // are not there, and keeps the picture cache from reporting each of those pictures.
  void ReportLenderAbsent(int lender);
  // The screens of the game played that stay dark without the pictures of the game that lends them.
  const char* ScreensDarkWithoutLender() const;

  bool dos_ = false;
  int game_ = 0;
  SFont_Font* mainFont_ = nullptr;
  SFont_Font* debugFont_ = nullptr;
  SFont_Font* newspaperFont_ = nullptr;
  AudioManager* audio_ = nullptr;
  std::function<AudioManager*()> audioFactory_;
  std::vector<uint8_t> dosExe_;
};
