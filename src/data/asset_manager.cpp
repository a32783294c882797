#include "data/asset_manager.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <utility>

#include "audio/audio_manager.h"
#include "data/exe_font.h"
#include "data/formats/adf_image.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/art_source.h"
#include "data/formats/decoded_picture.h"
#include "data/formats/game_text.h"
#include "data/formats/pointer_image.h"
#include "data/formats/zip_member.h"
#include "data/game_files.h"
#include "gfx/animated_bitmap.h"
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

AssetManager::AssetManager() {
  SetZipWarningSink(&LogZipWarning);
}

AssetManager::~AssetManager() {
  SFont_FreeFont(mainFont_);
  SFont_FreeFont(debugFont_);
  SFont_FreeFont(newspaperFont_);
  delete audio_;
}

void AssetManager::InitAudio(bool) {}

void AssetManager::Init(const std::filesystem::path& dataDir, bool mute, int game, bool dos) {
  game_ = game;
  dos_ = dos;
  gDosVersion = dos;
  try {
    dataDir_ = dataDir;
    gameDir_ = dataDir;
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

bool AssetManager::IsGameLoaded(int game) const {
  const auto it = games_.find(game);
  return it != games_.end() && !it->second.libP.empty();
}

AssetManager::GameFiles& AssetManager::GetGameFiles(int game) {
  return games_[game];
}

const AssetManager::GameFiles& AssetManager::FindGameFiles(int game) const {
  static const GameFiles kEmpty;
  const auto it = games_.find(game);
  return it == games_.end() ? kEmpty : it->second;
}

bool AssetManager::LoadGame(int game, std::string* error) {
  if (IsGameLoaded(game)) return true;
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
    files.libTable = reader_.ReadLibP(files.libP);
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

// --- Bitmap cache ---

Bitmap* AssetManager::FindCached(const Asset& key) const {
  for (const auto& entry : bitmapCache_)
    if (entry.first == key) return entry.second.get();
  return nullptr;
}

bool AssetManager::HasCachedPicture(int source, int id, int game) const {
  for (const auto& entry : bitmapCache_) {
    const Asset& k = entry.first;
    if (k.source == source && k.id == id && k.game == game) return true;
  }
  return false;
}

std::unique_ptr<Bitmap> AssetManager::DecodePicture(const std::vector<uint8_t>& lib, int index, int source,
                                                    const std::vector<HmLibColor>& paintPalette, int game,
                                                    bool plainOnly, const char* caller) {
  const LibPDirectory& table = GetLibTable(game);
  if (index < 0 || index >= static_cast<int>(table.entries.size())) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: index %d outside %s (%zu entries)", caller, index,
                 kLibPName, table.entries.size());
    return nullptr;
  }
  if (failedPictures_.count({source, index, game})) return nullptr;
  // A damaged picture must never end the program during play: it is reported once and stays missing.
  try {
    const DecodedPicture picture =
        DecodeLibPicture(lib, table, index, source, game, GetGameFiles(game).exePalettes, paintPalette);
    const int w = picture.width;
    const int h = picture.height;
    if (picture.kind == 2 && !plainOnly) {
      auto animated = std::make_unique<AnimatedBitmap>();
      animated->LoadFromColors(picture.pixels, w, h, true, true, false);
      animated->SetSize(w, h);
      if (picture.gridRows > 0 && picture.gridColumns > 0)
        animated->SetGrid(picture.gridRows, picture.gridColumns);
      return animated;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->LoadFromColors(picture.pixels, w, h, picture.kind == 1, picture.blackOpaque, false);
    bitmap->SetSize(w, h);
    return bitmap;
  } catch (const std::exception& e) {
    failedPictures_.insert({source, index, game});
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: picture %d of game %d cannot be decoded: %s", caller,
                 index, game, e.what());
    return nullptr;
  }
}

void AssetManager::UpdateAsset(const std::vector<uint8_t>& lib, int index,
                               const std::vector<HmLibColor>& paintPalette, int game) {
  std::unique_ptr<Bitmap> bitmap = DecodePicture(lib, index, 1, paintPalette, game, false, "UpdateAsset");
  if (!bitmap) return;
  const Asset key{reader_.GetAssetKind(1, index, game), 1, index, game};
  bitmapCache_.emplace_back(key, std::move(bitmap));
}

void AssetManager::CacheLibPicture(const std::vector<uint8_t>& lib, int index, int game) {
  UpdateAsset(lib, index, {}, game);
}

void AssetManager::LogDosFallback(const Asset& key, const char* what) const {
  if (!IsDosArt() || key.source != 1) return;
  static std::set<std::pair<int, int>> reported;
  if (reported.insert({key.game, key.id}).second) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "DOS mode, Amiga picture: game %d id %d (%s)", key.game, key.id,
                what);
  }
}

Bitmap* AssetManager::GetBitmap(const Asset& key) {
  // The DOS pictures standing in for Amiga ones come with the DOS art.
  LogDosFallback(key, "plain");
  if (Bitmap* found = FindCached(key)) return found;
  // Decoded only when no entry of the picture exists yet: a request of the wrong kind must not add a
  // copy on every call.
  if (key.source == 1 && IsGameLoaded(key.game) && !HasCachedPicture(key.source, key.id, key.game)) {
    CacheLibPicture(GetLibP(key.game), key.id, key.game);
    if (Bitmap* found = FindCached(key)) return found;
  }
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Warning: Asset not found (wrong type of asset?): %d", key.id);
  return nullptr;
}

size_t AssetManager::HashPaintRamp(const std::vector<uint16_t>& ramp) {
  uint64_t seed = 0;
  for (uint16_t v : ramp) seed ^= uint64_t{v} + 0x9e3779b9u + (seed << 6) + (seed >> 2);
  return static_cast<size_t>(seed);
}

Bitmap* AssetManager::GetPaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                        const std::vector<uint16_t>& ramp) {
  const VariantKey key{asset.id, HashPaintRamp(ramp), asset.game};
  auto it = paletteVariants_.find(key);
  if (it != paletteVariants_.end()) return it->second.get();
  LogDosFallback(asset, "car paint");
  CreateAndCachePaletteVariant(lib, asset, ramp, key);
  it = paletteVariants_.find(key);
  return it == paletteVariants_.end() ? nullptr : it->second.get();
}

void AssetManager::CreateAndCachePaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                                const std::vector<uint16_t>& ramp, const VariantKey& key) {
  std::unique_ptr<Bitmap> bitmap = DecodePicture(lib, asset.id, asset.source, reader_.MakePaintPalette(ramp),
                                                 asset.game, true, "CreateAndCachePaletteVariant");
  if (bitmap) paletteVariants_[key] = std::move(bitmap);
}

std::vector<uint16_t> AssetManager::GetAssetColors(const Asset& asset) {
  return reader_.GetPictureColors(asset.source, asset.id, asset.game, GetGameFiles(asset.game).exePalettes);
}

void AssetManager::LoadCarDecals() {
  if (game_ != 0) return;
  if (!decalSource_) {
    const ArtSource previous = GetArtSource();
    SetArtSource(ART_AMIGA);
    Bitmap* sheet = GetBitmap(Asset{2, 1, 280, 0});
    SetArtSource(previous);
    if (!sheet) throw AssetLoadError("Failed to load car decals");
    sheet->Crop(SDL_Rect{4, 9, 222, 51});
    decalSource_ = sheet;
  }
  decalSheet_ = decalSource_;
}

void AssetManager::LoadStockPalettes() {
  for (int n : {0, 1, 4}) stockPalettes_[n] = reader_.MakeAmigaPalette(GetStockAmigaColors(n), true);
}

std::vector<HmLibColor> AssetManager::GetStockPalette(int n) const {
  if (stockPalettes_.empty()) return {};
  auto it = stockPalettes_.find(n);
  if (it == stockPalettes_.end()) {
    SDL_LogError(SDL_LOG_CATEGORY_ERROR, "GetStockPalette: palette %d not found", n);
    it = stockPalettes_.find(0);
    if (it == stockPalettes_.end()) return {};
  }
  return it->second;
}

void AssetManager::LoadCursors() {
  for (int pointer = 0; pointer < kPointerImageCount; ++pointer) {
    const DecodedPicture picture = DecodeGamePointer(GetCurrentExeData(), game_, pointer);
    if (picture.pixels.empty()) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Mouse pointer %d is not in the executable", pointer);
      continue;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->LoadFromColors(picture.pixels, picture.width, picture.height, false, false, false);
    bitmap->SetSize(picture.width, picture.height);
    cursorBitmaps_[pointer] = std::move(bitmap);
  }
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
