#include "data/game_files_loader.h"

#include <SDL.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "data/find_game_file.h"
#include "data/formats/adf_image.h"
#include "data/formats/adf_layout.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/asset_load_error.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  // A folder opens as a stream whose "size" is meaningless; only a regular file is read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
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

std::vector<uint8_t> ReadFileOrZipMember(const std::filesystem::path& looseName,
                                         const std::filesystem::path& zipName, const std::string& member,
                                         const std::string& label) {
  // The names may stand in the folder in another letter case.
  const std::filesystem::path loose = FindGameFile(looseName.parent_path(), looseName.filename().string());
  const std::filesystem::path zip = FindGameFile(zipName.parent_path(), zipName.filename().string());
  std::error_code ec;
  if (!loose.empty() && std::filesystem::exists(loose, ec)) {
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
  if (!zip.empty() && std::filesystem::exists(zip, ec)) {
    std::vector<uint8_t> bytes = ZipExtractToMemory(zip, member);
    if (bytes.empty()) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s found but %s not inside, %s unavailable",
                  zip.filename().c_str(), member.c_str(), label.c_str());
    }
    return bytes;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "No %s or %s found, %s unavailable", looseName.filename().c_str(),
              zipName.filename().c_str(), label.c_str());
  return {};
}

std::string ZipArchiveProblem(const std::filesystem::path& zip) {
  const std::string name = zip.filename().string();
  std::error_code ec;
  if (std::filesystem::is_directory(zip, ec)) return name + " is a folder, not a zip archive";
  int code = 0;
  if (zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, &code)) {
    zip_discard(archive);
    return {};
  }
  // A zip's directory stands at its end, so a file cut short looks like no zip at all.
  if (code == ZIP_ER_NOZIP) return name + " is damaged: not a zip archive, or cut short";
  if (code == ZIP_ER_INCONS) return name + " is damaged: its directory does not match its content";
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return name + " cannot be read (" + reason + ")";
}

std::vector<uint8_t> ExtractFromAdf(const std::vector<uint8_t>& adf, const char* name) {
  AdfFileData* file = extract_adf_file_from_buffer(adf.data(), adf.size(), name);
  if (!file) throw AssetLoadError(std::string("Failed to extract ") + name + " from ADF");
  std::vector<uint8_t> bytes(file->data, file->data + file->size);
  free_adf_file(file);
  return bytes;
}

namespace {

// The checksum of the file; false, with the system's reason in *error, when it cannot be opened or
// read to its end.
bool HashWholeFile(const char* path, uint32_t* hash, std::string* error) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  uint32_t h = 0;
  unsigned char block[1024];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
    for (size_t i = 0; i < n; ++i) h = h * 33u + block[i];
  }
  const bool ok = !std::ferror(f);
  if (!ok) *error = std::strerror(errno);
  std::fclose(f);
  *hash = h;
  return ok;
}

// Empty when the bytes can be an Amiga floppy image; else what is wrong with them.
std::string DiskImageDamage(const std::vector<uint8_t>& image) {
  constexpr size_t kDouble = size_t{adf::kDoubleDensityBlocks} * adf::kBlockSize;
  constexpr size_t kHigh = size_t{adf::kHighDensityBlocks} * adf::kBlockSize;
  if (image.size() != kDouble && image.size() != kHigh) {
    return std::to_string(image.size()) + " bytes long, where a disk image has " + std::to_string(kDouble) +
           " or " + std::to_string(kHigh);
  }
  if (std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0; })) return "it holds only zeros";
  return {};
}

// ExtractFromAdf with the image's name in front of its message, so that the player learns which
// file to replace.
std::vector<uint8_t> ExtractFromDisk(const std::vector<uint8_t>& image, const std::string& source,
                                     const char* name) {
  try {
    return ExtractFromAdf(image, name);
  } catch (const AssetLoadError& e) {
    throw AssetLoadError(source + ": " + e.what());
  }
}

}  // namespace

uint32_t HashFile(const char* path) {
  uint32_t h = 0;
  std::string error;
  return HashWholeFile(path, &h, &error) ? h : 0;
}

namespace {

// CheckFileSignature, its lines printed or not.
int CompareSignature(const char* path, uint32_t expected, std::string* unreadable, bool print) {
  uint32_t actual = 0;
  std::string error;
  if (!HashWholeFile(path, &actual, &error)) {
    if (print) {
      std::printf("Error: Could not open file %s\n", path);
      std::fflush(stdout);
    }
    if (unreadable) *unreadable = error;
    return 2;
  }
  // An empty or all-zero file hashes to 0 as well: it opened, so it is damaged, not unreadable.
  if (actual != expected) {
    if (print) {
      std::printf("Signature mismatch for %s\n", path);
      std::printf("Expected: %08X\n", expected);
      std::printf("Actual:   %08X\n", actual);
      std::fflush(stdout);
    }
    return 1;
  }
  return 0;
}

}  // namespace

int CheckFileSignature(const char* path, uint32_t expected, std::string* unreadable) {
  return CompareSignature(path, expected, unreadable, true);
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

namespace {

// The game's two disk images as read from the folder, with how the player finds each: its file name,
// or its name in the zip.
struct DiskImages {
  std::vector<uint8_t> disk1;
  std::vector<uint8_t> disk2;
  std::string source1;
  std::string source2;
};

// Reads the game's two disk images from dir: both loose, checked against their checksums, else both
// from the game's zip. Empty when both were read and look whole; else why not, for the player. Loud,
// the checksum test prints its lines and the folder read is logged; quiet, nothing is.
std::string ReadDiskImages(const std::filesystem::path& dir, const GameDef& def, bool loud, DiskImages* out) {
  const char* disk1Name = kDiskImageNames[def.disk1];
  const char* disk2Name = kDiskImageNames[def.disk2];
  const std::filesystem::path disk1Path = FindGameFile(dir, disk1Name);
  const std::filesystem::path disk2Path = FindGameFile(dir, disk2Name);
  const std::filesystem::path zipPath = FindGameFile(dir, def.zip);

  if (!disk1Path.empty() && !disk2Path.empty()) {
    for (const auto& [path, index] : {std::pair{disk1Path, def.disk1}, std::pair{disk2Path, def.disk2}}) {
      const std::string name = path.filename().string();
      std::string unreadable;
      const int check =
          CompareSignature(path.string().c_str(), kDiskImageChecksums[index], &unreadable, loud);
      if (check == 2) return name + " cannot be read (" + unreadable + ")";
      if (check != 0) return name + " is corrupted (checksum mismatch)";
    }
    if (loud) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading %s from ADF files in %s", def.title,
                  dir.string().c_str());
    }
    out->disk1 = ReadWholeFile(disk1Path);
    out->disk2 = ReadWholeFile(disk2Path);
    out->source1 = disk1Path.filename().string();
    out->source2 = disk2Path.filename().string();
  } else if (!zipPath.empty()) {
    const std::string zipName = zipPath.filename().string();
    // A zip that does not open is named as damaged, not as one that lacks the images.
    const std::string problem = ZipArchiveProblem(zipPath);
    if (!problem.empty()) return problem;
    if (loud) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading %s from %s in %s", def.title, zipName.c_str(),
                  dir.string().c_str());
    }
    // Read without the zip reader's own warning: the reason below says what is wrong, once.
    out->disk1 = ZipReadMember(zipPath, disk1Name, nullptr);
    out->disk2 = ZipReadMember(zipPath, disk2Name, nullptr);
    out->source1 = std::string(disk1Name) + " in " + zipName;
    out->source2 = std::string(disk2Name) + " in " + zipName;
    if (out->disk1.empty() || out->disk2.empty()) {
      const char* lacking = out->disk1.empty() ? disk1Name : disk2Name;
      return std::string("could not read both disk images: ") + lacking + " cannot be read from " + zipName +
             " (the archive lacks it or is damaged)";
    }
  } else if (!disk1Path.empty() || !disk2Path.empty()) {
    return std::string(disk1Path.empty() ? disk1Name : disk2Name) + " is missing";
  } else {
    return std::string("no ") + disk1Name + " / " + disk2Name + " and no " + def.zip + " in " + dir.string();
  }
  if (out->disk1.empty() || out->disk2.empty()) return "could not read both disk images";
  // Images from a zip have no checksum test; a wrong size or an image of zeros is named as such
  // rather than as a file missing from it.
  for (const auto& [image, source] :
       {std::pair{&out->disk1, &out->source1}, std::pair{&out->disk2, &out->source2}}) {
    const std::string damage = DiskImageDamage(*image);
    if (!damage.empty()) return *source + " is damaged: " + damage;
  }
  return {};
}

}  // namespace

std::string GameFilesLoader::DiskImageProblem(const std::filesystem::path& dir, int game) {
  const GameDef& def = GetGameDef(game);
  DiskImages images;
  const std::string problem = ReadDiskImages(dir, def, false, &images);
  return problem.empty() ? problem : std::string(def.title) + ": " + problem;
}

bool GameFilesLoader::Load(int game, std::string* error) {
  if (IsLoaded(game)) return true;
  const GameDef& def = GetGameDef(game);

  auto fail = [&](const std::string& reason) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", def.title, reason.c_str());
    if (error) *error = std::string(def.title) + ": " + reason;
    return false;
  };

  DiskImages images;
  const std::string problem = ReadDiskImages(dataDir_, def, true, &images);
  if (!problem.empty()) return fail(problem);
  GameFiles files;
  files.disk1 = std::move(images.disk1);
  files.disk2 = std::move(images.disk2);
  const std::string& source1 = images.source1;
  const std::string& source2 = images.source2;

  try {
    files.exe = ExtractFromDisk(files.disk1, source1, kAmigaExeName);
    files.libStart = ExtractFromDisk(files.disk1, source1, kLibStartName);
    files.libP = ExtractFromDisk(files.disk2, source2, kLibPName);
    files.dataFile = ExtractFromDisk(files.disk2, source2, def.dataFile);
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
