/*
 * Holds one game's loaded data and passes most calls on to its pieces: the game files loader,
 * picture cache, DOS art, car set store and settings. Init must run first. It sets the data path,
 * builds the built-in fonts, loads the game's files and text, the main font, palettes, sound and
 * settings. ReadAssets then decodes pictures and loads DOS art, decals, pointers and car sets, all
 * of which need the files Init loaded. GetBitmap prefers DOS art when it serves an asset. Fonts
 * and the audio facade are raw pointers this object frees on destruction.
 */
#include "data/asset_manager.h"

#include <SDL.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "career/car_set_def.h"
#include "data/config_file.h"
#include "data/exe_font.h"
#include "data/formats/art_source.h"
#include "data/formats/dos_exe_font.h"
#include "data/formats/game_text.h"
#include "data/formats/library_log.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"
#include "gfx/bitmap.h"
#include "gfx/builtin_fonts.h"
#include "gfx/sfont.h"

namespace {

// The pure libraries' warnings (damaged disks and zips, race tables, sound programs) go to the
// program log.
void LogLibraryWarning(const std::string& line) {
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
}

// A font from one of the pictures built into the program; null when it cannot be made.
SFont_Font* MakeBuiltinFont(BuiltinFont which, const char* loadError, const char* initError) {
  // An empty picture or failed decode throws loadError. If font setup fails, the sheet is freed
  // here before initError is thrown. On success the sheet is not freed; it stays with the font.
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

// "a", "a and b", "a, b and c".
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Example: for {"a","b","c"}, i=1 adds ", " and i=2, the last, adds " and ", giving "a, b and
    // c". An empty list gives an empty string.
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

AssetManager::AssetManager() {
  // Registered at construction, so warnings raised while Init parses files already reach the SDL
  // log.
  SetLibraryLogSink(&LogLibraryWarning);
}

AssetManager::~AssetManager() {
  // Frees the three fonts and the audio facade this object owns; SetUpForTest also hands audio
  // ownership here.
  SFont_FreeFont(mainFont_);
  SFont_FreeFont(debugFont_);
  SFont_FreeFont(newspaperFont_);
  delete audio_;
}

void AssetManager::Init(const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  game_ = game;
  dos_ = dos;
  // Copies the version flag into the global gDosVersion before anything is loaded.
  gDosVersion = dos;
  // LoadGame must come before GameText::Load and LoadMainFont, because both read the running
  // game's executable. LoadSettings comes after InitAudio because it receives audio_. Only
  // AssetLoadError is logged here; it is then rethrown for the caller.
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
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize asset manager: %s", e.what());
    throw;
  }
}

void AssetManager::ReadAssets() {
  try {
    // GetGameFiles inserts an empty record if the game is absent, which gives a count of 0.
    // LoadDosArt runs before LoadCursors, whose DOS pointer step depends on it. This catch takes
    // any std::exception, logs it and rethrows.
    GameFiles& files = GetGameFiles(game_);
    for (int i = 0; i < files.libTable.count; ++i) CacheLibPicture(files.libP, i, game_);
    LoadDosArt();
    LoadCarDecals();
    LoadCursors();
    LoadDosDecals();
    LoadCarSets();
  } catch (const std::exception& e) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to read assets: %s", e.what());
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
  // DOS art is tried only for assets DosArt says it serves. A null result there falls back to the
  // Amiga picture cache.
  if (DosArt::Serves(asset)) {
    if (Bitmap* dos = dosArt_.GetBitmapForAsset(asset)) return dos;
  }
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
  // Pointers are always decoded from the running game's executable; when IsDosArt() holds, they
  // are also handed to the DOS art.
  if (IsDosArt()) dosArt_.ApplyPointers(pictures_.GetCursorBitmaps());
}

// --- DOS art ---

std::vector<uint8_t> AssetManager::ReadFileOrZipMember(const std::filesystem::path& loose,
                                                       const std::filesystem::path& zip,
                                                       const std::string& member, const std::string& label) {
  return ::ReadFileOrZipMember(loose, zip, member, label);
}

void AssetManager::LoadDosArt() {
  const std::filesystem::path& dir = files_.DataPath();
  // The second game borrows the first game's DOS cars when they are installed beside it.
  const bool firstGameDos = dos_ && game_ == 1 && HasDosGameFiles(dir, 0);
  // If the DOS art does not load, the function returns early. The Amiga main font is kept and
  // nothing is logged.
  if (!dosArt_.Load(dir, game_, dos_, firstGameDos)) return;
  const bool second = game_ == 1;
  // A null DOS font leaves the current main font in place. Otherwise the old font is freed before
  // the new one replaces it.
  SFont_Font* font = LoadDosExeFont(dosArt_.GetExeData(), second ? kHm2DosFontSegment : kHm1DosFontSegment,
                                    second ? kHm2DosFontOffset : kHm1DosFontOffset);
  if (font) {
    SFont_FreeFont(mainFont_);
    mainFont_ = font;
  }
  // LIB3 is counted only for the second game; the first always logs 0.
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "DOS art: LIB1 %d, LIB2 %d, LIB3 %d pictures",
              dosArt_.GetLibraryCount(0), dosArt_.GetLibraryCount(1),
              second ? dosArt_.GetLibraryCount(2) : 0);
}

std::unique_ptr<Bitmap> AssetManager::MakeDosBitmap(int dosId, const std::vector<uint16_t>& ramp, int slotA,
                                                    int slotB, bool firstGameCars) {
  return dosArt_.MakeBitmap(dosId, ramp, slotA, slotB, firstGameCars);
}

std::unique_ptr<Bitmap> AssetManager::MakeDosLib1Bitmap(int index, const std::vector<HmLibColor>& palette) {
  return dosArt_.MakeLib1Bitmap(index, palette);
}

void AssetManager::LoadDosDecals() {
  dosArt_.LoadDecals(files_.DataPath());
}

// --- Car sets ---

void AssetManager::LoadCarSets() {
  // The loop index is the set number used by settings_ and carSets_. Sets that are not usable are
  // skipped, built-in sets are enabled, and sets with an archive load their files. A set without
  // an archive borrows another game's Amiga files.
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
    const CarSetDef& def = defs[static_cast<size_t>(i)];
    if (!def.IsUsableWith(game_)) continue;
    if (def.IsBuiltInFor(game_)) {
      settings_.SetCarSetEnabled(i, true);
    } else if (def.archive.empty()) {
      std::string error;
      // LoadGame returns true at once when the game is already loaded, so the loop moves on to the
      // next set.
      if (LoadGame(def.game, &error)) continue;
      // If the lender's files lie there by name, the load failed on damage or a missing image. The
      // start is refused rather than run with dark screens.
      if (HasAmigaGameFileNames(files_.DataPath(), def.game)) {
        const char* title = GetGameDef(game_).title;
        std::string reason = std::string(title) + " takes pictures from the files of " + error;
        const std::string without = std::string(" to play without the pictures of ") +
                                    GetGameDef(def.game).title + ": then " + ScreensDarkWithoutLender() + ".";
        // Both ways on for a player who owns only this game: the lender's copy made whole, or taken away;
        // a damaged one taken away whole, as any of its files left there is loaded.
        if (const std::optional<HalfCopiedGame> half = FindHalfCopiedGame(files_.DataPath(), def.game)) {
          reason += std::string("\nTo play ") + title + ", copy " + half->missing +
                    " into this folder, or move " + half->present + " out of it" + without;
        } else {
          reason += std::string("\nTo play ") + title + ", move " +
                    JoinNames(FindAmigaGameFileNames(files_.DataPath(), def.game)) + " out of this folder" +
                    without;
        }
        throw AssetLoadError(reason);
      }
      // If the lender is absent altogether, there is one warning and loading goes on.
      ReportLenderAbsent(def.game);
    } else {
      carSets_.LoadFiles(i, files_.DataPath());
    }
  }
}

const char* AssetManager::ScreensDarkWithoutLender() const {
  // Only the second game borrows, from the first. In the DOS version the second game's own DOS
  // pictures stand in for all of them but the name entry's.
  return IsDosArt() ? "the name entry stays dark"
                    : "the name entry, the save and load screens, the hall of fame and the transmission view "
                      "stay dark, the speech balloons show their text alone and the calendar does not open";
}

void AssetManager::ReportLenderAbsent(int lender) {
  const char* screens = ScreensDarkWithoutLender();
  const GameDef& def = GetGameDef(lender);
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
              "%s draws some screens with pictures from the files of %s (%s and %s, or %s), which are not in "
              "%s: %s",
              GetGameDef(game_).title, def.title, kDiskImageNames[def.disk1], kDiskImageNames[def.disk2],
              def.zip, files_.DataPath().string().c_str(), screens);
  // Marking the lender absent keeps the picture cache from reporting each of its missing pictures.
  pictures_.MarkGameAbsent(lender);
}

bool AssetManager::IsCarSetAvailable(int set) const {
  const CarSetDef* def = FindCarSetDef(set);
  if (!def || !def->IsUsableWith(game_)) return false;
  // A lender's set is available when that game's files are loaded; an archive set is available
  // when the store holds its files.
  return def->archive.empty() ? IsGameLoaded(def->game) : carSets_.HasFiles(set);
}

bool AssetManager::IsCarSetActive(int set) const {
  const CarSetDef* def = FindCarSetDef(set);
  if (!def) return false;
  if (def->IsBuiltInFor(game_)) return true;
  // A built-in set is active whatever the settings say. Any other set needs all three checks to
  // pass.
  return settings_.IsCarSetEnabled(set) && IsCarSetAvailable(set) && IsCarSetUsableInArtMode(set);
}

bool AssetManager::IsCarSetUsableInArtMode(int set) const {
  const CarSetDef* def = FindCarSetDef(set);
  return def && def->IsUsableInArtMode(GetArtSource(), HasFirstGameDosCars());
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
  const CarSetDef* def = FindCarSetDef(index);
  // Unknown indices and the running game's own set are ignored without notice.
  if (def && !def->IsBuiltInFor(game_)) settings_.SetCarSetEnabled(index, on);
}

void AssetManager::SetUpForTest(int game, bool dos, AudioManager* audio) {
  game_ = game;
  dos_ = dos;
  // The previous facade is deleted before the new one is taken over.
  delete audio_;
  audio_ = audio;
}

// --- Fonts ---

void AssetManager::LoadEmbeddedFonts() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading fonts from embedded resources");
  // Each font is made only while null, so calling this again neither replaces nor leaks fonts.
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
  // A font found in the executable replaces the main font. The DOS font later loaded by ReadAssets
  // may replace it again.
  SFont_Font* font = LoadAmigaExeFont(GetCurrentExeData(), game_ == 1);
  if (font) {
    SFont_FreeFont(mainFont_);
    mainFont_ = font;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Main font loaded from Amiga Hollowmere executable");
    return;
  }
  // Text must never meet a null font; the newspaper face is the closest the program carries.
  if (!mainFont_) {
    // This is a separate font built from the same embedded picture, so the destructor frees it
    // apart from newspaperFont_.
    mainFont_ = MakeBuiltinFont(BuiltinFont::Newspaper, "Failed to load embedded newspaper font",
                                "Failed to initialize newspaper font");
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No font in the game's executable, using the newspaper font");
  }
}
