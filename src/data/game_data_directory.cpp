/*
 * Finds the folder that holds the game files and answers which game files a folder holds.
 * FindGameDataDirectory tries the saved path, then each place from GetGameSearchPaths in order,
 * accepts the first folder ValidateGamePath approves and saves it; it throws AssetLoadError when
 * none qualifies. The checks go by file names found through FindGameFile and ZipContainsFile,
 * except FindRefusingLender, which has GameFilesLoader read the images.
 */
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "career/car_set_def.h"
#include "data/asset_manager.h"
#include "data/find_game_file.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"
#include "data/game_files_loader.h"

namespace fs = std::filesystem;

std::vector<AssetManager::GameSearchPath> AssetManager::GetGameSearchPaths() {
  std::vector<GameSearchPath> paths;
  std::error_code ec;
  // With no current directory the three places based on it are left out rather than failing the
  // search.
  const fs::path cwd = fs::current_path(ec);
  if (!ec) {
    paths.push_back({cwd, "current directory"});
    paths.push_back({cwd / "..", "parent directory"});
    paths.push_back({cwd / ".." / "..", "grandparent directory"});
  }
  // SDL_GetBasePath returns memory the caller must free with SDL_free; the path is copied into
  // exeDir first.
  if (char* base = SDL_GetBasePath()) {
    const fs::path exeDir = base;
    SDL_free(base);
    // lexically_normal folds the ".." parts, so the paths logged and saved read as plain folders.
    paths.push_back({exeDir.lexically_normal(), "executable directory"});
    paths.push_back({(exeDir / "..").lexically_normal(), "executable parent"});
    paths.push_back({(exeDir / ".." / "..").lexically_normal(), "executable grandparent"});
    paths.push_back({(exeDir / ".." / ".." / "..").lexically_normal(), "beside the app bundle"});
  }
  // The environment variable comes last, so any valid folder found earlier in the list wins over
  // it.
  if (const char* env = std::getenv("HOLLOWMERE_DATA")) {
    paths.push_back({fs::path(env), "HOLLOWMERE_DATA env var"});
  }
  return paths;
}

namespace {

bool BothDiskImagesLoose(const fs::path& dir, const GameDef& def) {
  return !FindGameFile(dir, kDiskImageNames[def.disk1]).empty() &&
         !FindGameFile(dir, kDiskImageNames[def.disk2]).empty();
}

}  // namespace

bool AssetManager::HasAmigaGameFiles(const fs::path& dir, int game) {
  const GameDef& def = GetGameDef(game);
  if (BothDiskImagesLoose(dir, def)) return true;
  // Both images must come from the same place: one loose and one zipped does not count.
  const fs::path zip = FindGameFile(dir, def.zip);
  return !zip.empty() && ZipContainsFile(zip, kDiskImageNames[def.disk1]) &&
         ZipContainsFile(zip, kDiskImageNames[def.disk2]);
}

bool AssetManager::HasAmigaGameFileNames(const fs::path& dir, int game) {
  // One image alone is a copy left half done: the load names the missing one.
  return !FindAmigaGameFileNames(dir, game).empty();
}

std::vector<std::string> AssetManager::FindAmigaGameFileNames(const fs::path& dir, int game) {
  const GameDef& def = GetGameDef(game);
  std::vector<std::string> names;
  // Names are collected in the order disk 1, disk 2, zip, and only for files found.
  for (const char* name : {kDiskImageNames[def.disk1], kDiskImageNames[def.disk2], def.zip}) {
    const fs::path file = FindGameFile(dir, name);
    if (!file.empty()) names.push_back(file.filename().string());
  }
  return names;
}

std::optional<AssetManager::HalfCopiedGame> AssetManager::FindHalfCopiedGame(const fs::path& dir, int game) {
  const GameDef& def = GetGameDef(game);
  // With the game's zip present nothing is reported, whatever loose images there are.
  if (!FindGameFile(dir, def.zip).empty()) return std::nullopt;
  const fs::path disk1 = FindGameFile(dir, kDiskImageNames[def.disk1]);
  const fs::path disk2 = FindGameFile(dir, kDiskImageNames[def.disk2]);
  // Both present or both absent is no half copy; with one found, the result names it and the image
  // still missing.
  if (disk1.empty() == disk2.empty()) return std::nullopt;
  if (disk1.empty()) return HalfCopiedGame{disk2.filename().string(), kDiskImageNames[def.disk1]};
  return HalfCopiedGame{disk1.filename().string(), kDiskImageNames[def.disk2]};
}

std::optional<AssetManager::RefusingLender> AssetManager::FindRefusingLender(const fs::path& dir, int game) {
  // Car sets are tried in GetCarSetDefs order, and the first whose images give a problem is
  // returned.
  for (const CarSetDef& def : GetCarSetDefs()) {
    // A set of another game's own files is drawn from that game's disk images.
    if (!def.archive.empty() || !def.IsUsableWith(game) || def.IsBuiltInFor(game)) continue;
    // Without any of its files the game plays without the lender's pictures.
    if (!HasAmigaGameFileNames(dir, def.game)) continue;
    std::string problem = GameFilesLoader::DiskImageProblem(dir, def.game);
    if (!problem.empty()) return RefusingLender{def.game, std::move(problem)};
  }
  return std::nullopt;
}

bool AssetManager::HasDosGameFiles(const fs::path& dir, int game) {
  // The DOS version loads the same game's Amiga files first and adds its own pictures and sound.
  if (!HasAmigaGameFiles(dir, game)) return false;
  // Game 1 uses the second game's DOS names and any other id the first game's, so game 0 looks for
  // "HM1/HOT_DATA" in hm1pc.zip and game 1 for "HM2_DATA" at the top of hm2pc.zip.
  const bool second = game == 1;
  const std::string dataFile = second ? kSecondDosDataName : kFirstDosDataName;
  // Loose files count only when both LIB1 and the data file are found; in the zip only the data
  // file is looked for.
  if (!FindGameFile(dir, kDosLib1Name).empty() && !FindGameFile(dir, dataFile).empty()) return true;
  const fs::path zip = FindGameFile(dir, second ? kSecondDosZipName : kFirstDosZipName);
  if (zip.empty()) return false;
  return ZipContainsFile(zip, second ? dataFile : std::string(kFirstDosZipFolder) + dataFile);
}

bool AssetManager::ValidateGamePath(const fs::path& dir) {
  // Either game's Amiga files make a folder valid; DOS files alone do not.
  if (HasAmigaGameFiles(dir, 0) || HasAmigaGameFiles(dir, 1)) return true;
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "ValidateGamePath: no valid game files in %s", dir.c_str());
  return false;
}

fs::path AssetManager::FindGameDataDirectory() {
  const fs::path saved = LoadSavedGamePath();
  // A saved path is checked again on each start; when it no longer holds the files, the search
  // runs and saves what it finds instead.
  if (!saved.empty() && ValidateGamePath(saved)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Game data: %s (saved config)", saved.c_str());
    return saved;
  }
  const std::vector<GameSearchPath> candidates = GetGameSearchPaths();
  for (const GameSearchPath& candidate : candidates) {
    if (!ValidateGamePath(candidate.path)) continue;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Game data: %s (found via %s)", candidate.path.c_str(),
                candidate.label);
    SaveGamePath(candidate.path);
    return candidate.path;
  }
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No valid game directory found in search paths:");
  for (const GameSearchPath& candidate : candidates) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "  checked %s: %s", candidate.label, candidate.path.c_str());
  }
  throw AssetLoadError(
      "Could not find game data directory. Please set HOLLOWMERE_DATA environment variable.");
}
