#include "data/game_files_loader.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>

#include "data/formats/adf_image.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/asset_load_error.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::vector<uint8_t> ReadFileOrZipMember(const std::filesystem::path& loose, const std::filesystem::path& zip,
                                         const std::string& member, const std::string& label) {
  std::error_code ec;
  if (std::filesystem::exists(loose, ec)) {
    std::ifstream in(loose, std::ios::binary | std::ios::ate);
    if (!in) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to open %s at %s", label.c_str(), loose.c_str());
      return {};
    }
    const std::streamoff size = in.tellg();
    // No game file comes near the zip members' limit; a larger file is not one of them.
    const bool fits = size >= 0 && static_cast<uint64_t>(size) <= kZipMemberSizeLimit;
    std::vector<uint8_t> bytes(fits ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!fits ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to read %s at %s", label.c_str(), loose.c_str());
      return {};
    }
    return bytes;
  }
  if (std::filesystem::exists(zip, ec)) {
    std::vector<uint8_t> bytes = ZipExtractToMemory(zip, member);
    if (bytes.empty()) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s found but %s not inside, %s unavailable",
                  zip.filename().c_str(), member.c_str(), label.c_str());
    }
    return bytes;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "No %s or %s found, %s unavailable", loose.filename().c_str(),
              zip.filename().c_str(), label.c_str());
  return {};
}

std::vector<uint8_t> ExtractFromAdf(const std::vector<uint8_t>& adf, const char* name) {
  AdfFileData* file = extract_adf_file_from_buffer(adf.data(), adf.size(), name);
  if (!file) throw AssetLoadError(std::string("Failed to extract ") + name + " from ADF");
  std::vector<uint8_t> bytes(file->data, file->data + file->size);
  free_adf_file(file);
  return bytes;
}

uint32_t HashFile(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  uint32_t h = 0;
  unsigned char block[1024];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
    for (size_t i = 0; i < n; ++i) h = h * 33u + block[i];
  }
  std::fclose(f);
  return h;
}

int CheckFileSignature(const char* path, uint32_t expected) {
  const uint32_t actual = HashFile(path);
  if (actual == 0) {
    std::printf("Error: Could not open file %s\n", path);
    std::fflush(stdout);
    return 2;
  }
  if (actual != expected) {
    std::printf("Signature mismatch for %s\n", path);
    std::printf("Expected: %08X\n", expected);
    std::printf("Actual:   %08X\n", actual);
    std::fflush(stdout);
    return 1;
  }
  return 0;
}

bool GameFilesLoader::IsLoaded(int game) const {
  const auto it = games_.find(game);
  return it != games_.end() && !it->second.libP.empty();
}

const GameFilesLoader::GameFiles& GameFilesLoader::Find(int game) const {
  static const GameFiles kEmpty;
  const auto it = games_.find(game);
  return it == games_.end() ? kEmpty : it->second;
}

bool GameFilesLoader::Load(int game, std::string* error) {
  if (IsLoaded(game)) return true;
  const GameDef& def = GetGameDef(game);
  const char* disk1Name = kDiskImageNames[def.disk1];
  const char* disk2Name = kDiskImageNames[def.disk2];
  const std::filesystem::path disk1Path = dataDir_ / disk1Name;
  const std::filesystem::path disk2Path = dataDir_ / disk2Name;
  const std::filesystem::path zipPath = dataDir_ / def.zip;

  auto fail = [&](const std::string& reason) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", def.title, reason.c_str());
    if (error) *error = std::string(def.title) + ": " + reason;
    return false;
  };

  GameFiles files;
  std::error_code ec;
  if (std::filesystem::exists(disk1Path, ec) && std::filesystem::exists(disk2Path, ec)) {
    for (const auto& [path, index] : {std::pair{disk1Path, def.disk1}, std::pair{disk2Path, def.disk2}}) {
      if (CheckFileSignature(path.string().c_str(), kDiskImageChecksums[index]) != 0)
        return fail(std::string(kDiskImageNames[index]) + " is corrupted (checksum mismatch)");
    }
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading %s from ADF files in %s", def.title,
                dataDir_.string().c_str());
    files.disk1 = ReadWholeFile(disk1Path);
    files.disk2 = ReadWholeFile(disk2Path);
  } else if (std::filesystem::exists(zipPath, ec)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading %s from %s in %s", def.title, def.zip,
                dataDir_.string().c_str());
    files.disk1 = ZipExtractToMemory(zipPath, disk1Name);
    files.disk2 = ZipExtractToMemory(zipPath, disk2Name);
  } else {
    return fail(std::string("no ") + disk1Name + " / " + disk2Name + " and no " + def.zip + " in " +
                dataDir_.string());
  }
  if (files.disk1.empty() || files.disk2.empty()) return fail("could not read both disk images");

  try {
    files.exe = ExtractFromAdf(files.disk1, kAmigaExeName);
    files.libStart = ExtractFromAdf(files.disk1, kLibStartName);
    files.libP = ExtractFromAdf(files.disk2, kLibPName);
    files.dataFile = ExtractFromAdf(files.disk2, def.dataFile);
  } catch (const AssetLoadError& e) {
    return fail(e.what());
  }
  if (def.ending) {
    try {
      files.ending = ExtractFromAdf(files.disk1, def.ending);
    } catch (const AssetLoadError& e) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: %s, no ending", def.title, e.what());
    }
  }
  // A damaged directory must not throw out of a load made during play (the other game's pictures).
  try {
    files.libTable = GameDataReader().ReadLibP(files.libP);
  } catch (const std::exception& e) {
    return fail(std::string(kLibPName) + ": " + e.what());
  }
  if (game == 1) {
    files.exePalettes = ReadHm2ExePalettes(files.exe);
    if (files.exePalettes.empty()) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: no palette table in the executable, using Hollowmere's",
                  def.title);
    }
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loaded %s: %d %s assets", def.title, files.libTable.count,
              kLibPName);
  games_[game] = std::move(files);
  return true;
}
