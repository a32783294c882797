/*
 * Loads one game's DOS picture libraries, data file and unpacked program image, either loose from
 * the data folder or from that game's zip, and turns library entries into Bitmaps on request.
 * GetLibrary picks the library from a picture id's thousands and the entry from its remainder. The
 * Bitmap pointer getters keep their bitmaps in member containers, while the Make functions hand
 * ownership to the caller. The getters wrap each decode in Guarded, which remembers a failing
 * description so that picture is logged once and then skipped.
 */
#include "data/dos_art.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "data/formats/art_source.h"
#include "data/formats/dos_asset_maps.h"
#include "data/formats/dos_exe.h"
#include "data/formats/exepack.h"
#include "data/formats/game_data_reader.h"
#include "data/game_files.h"
#include "data/game_files_loader.h"
#include "data/missing_pictures.h"
#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"
#include "race/sim/race_options.h"

namespace fs = std::filesystem;

namespace {

// Under the second game's DOS art its hall-of-fame picture is drawn in its own EGA colours.
constexpr int kHm2HallOfFamePicture = 1209;
const std::vector<uint8_t> kHm2HallOfFameEga = {9, 1, 8, 0, 15, 7, 11, 3, 14, 2, 4, 12, 13, 10, 6, 14};

// The sticker decals are pictures 186 to 193 of the decal library.
constexpr int kFirstDecalPicture = 186;
constexpr int kDecalCount = 8;

constexpr int kPointerPicture = 1;
constexpr int kPointerCellHeight = 16;

// Callers pass an index already checked with Found, so the entry exists; the bitmap takes the
// entry's width and height.
void SizeToEntry(Bitmap& bitmap, const DosLibDirectory& directory, int index) {
  const DOSBitmapEntry_t& e = directory.entries[static_cast<size_t>(index)];
  bitmap.SetSize(e.width, e.height);
}

// How a failure names the picture: its DOS id, and whose LIB2 it is when it is the first game's.
std::string PictureName(int dosId, bool firstGameCars) {
  // Example: id 1042 with firstGameCars gives "DOS picture 1042" plus the borrowed LIB2 suffix.
  // The text is also part of Guarded's key, so own and borrowed LIB2 pictures fail separately.
  return "DOS picture " + std::to_string(dosId) + (firstGameCars ? " of Hollowmere's LIB2" : "");
}

// Bounds come from the entries vector, not from the count field, so an index is used only where an
// entry exists.
bool InDirectory(const DosLibDirectory& directory, int index) {
  return index >= 0 && static_cast<size_t>(index) < directory.entries.size();
}

// Whether the library holds the picture that a scene asks for; one it does not hold is noted missing.
bool Found(const DosLibDirectory& directory, int index, const std::string& name) {
  // The callers here cache no not-found result, so a repeated request notes the picture again.
  if (InDirectory(directory, index)) return true;
  NoteMissingPicture(name);
  return false;
}

}  // namespace

DosArt::DosArt() = default;
DosArt::~DosArt() = default;

// The description is the memory key: once make() throws for it, later calls with the same text
// return an empty result, a null pointer or empty vector, without trying again.
template <typename Make>
auto DosArt::Guarded(const std::string& what, Make make) -> decltype(make()) {
  if (failed_.count(what)) return {};
  try {
    return make();
  } catch (const std::exception& e) {
    failed_.insert(what);
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s cannot be decoded: %s", what.c_str(), e.what());
    return {};
  }
}

bool DosArt::Load(const fs::path& dataDir, int game, bool dos, bool firstGameDosFiles) {
  // Amiga art is selected and SetHm2DosMode switched off before any check, so each early return
  // below leaves the program on Amiga art.
  SetArtSource(ART_AMIGA);
  hmrace::SetHm2DosMode(false);
  if (!dos || (game != 0 && game != 1)) return false;
  const bool second = game == 1;
  const char* zip = second ? kSecondDosZipName : kFirstDosZipName;
  auto read = [&](const char* name) {
    // The first game's zip keeps its files under kFirstDosZipFolder, the second game's at its
    // root; the loose file is looked up directly in dataDir either way.
    const std::string member = second ? std::string(name) : kFirstDosZipFolder + std::string(name);
    return ReadFileOrZipMember(dataDir / name, dataDir / zip, member, "DOS art");
  };
  lib1_ = read(kDosLib1Name);
  lib2_ = read(kDosLib2Name);
  lib3_ = second ? read(kDosLib3Name) : std::vector<uint8_t>{};
  dataFile_ = read(second ? kSecondDosDataName : kFirstDosDataName);
  shapes_ = second ? read(kDosShapesName) : std::vector<uint8_t>{};
  // LIB3 is required only for the second game; the shapes file is read but never required.
  if (lib1_.empty() || lib2_.empty() || dataFile_.empty() || (second && lib3_.empty())) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "DOS graphics need %s, using the Amiga art", zip);
    return false;
  }
  const GameDataReader reader;
  // The flag selects the second game's directory layout; an exception from these parses reaches
  // Load's caller with the art source still Amiga.
  lib1Dir_ = reader.ReadDosLibrary(lib1_, second);
  lib2Dir_ = reader.ReadDosLibrary(lib2_, second);
  lib3Dir_ = second ? reader.ReadDosLibrary(lib3_, true) : DosLibDirectory{};

  // Cleared on every load so a load without the first-game files keeps no cars from an earlier
  // one.
  firstLib2_.clear();
  firstLib2Dir_ = {};
  firstData_.clear();
  if (second && firstGameDosFiles) {
    auto readFirst = [&](const char* name) {
      return ReadFileOrZipMember(dataDir / name, dataDir / kFirstDosZipName,
                                 kFirstDosZipFolder + std::string(name), "Hollowmere DOS cars");
    };
    firstLib2_ = readFirst(kDosLib2Name);
    firstData_ = readFirst(kFirstDosDataName);
    // Only the cars come from it: a damaged library leaves the second game without them.
    try {
      if (!firstLib2_.empty()) firstLib2Dir_ = reader.ReadDosLibrary(firstLib2_, false);
    } catch (const std::exception& e) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Hollowmere DOS cars: %s: %s", kDosLib2Name, e.what());
      firstLib2_.clear();
    }
  }

  // The second game always reads its program file, the first game only when no image is held yet.
  // A missing file or failed unpack leaves exe_ as it was.
  if (second || exe_.empty()) {
    const std::vector<uint8_t> packed = read(kDosExeName);
    if (!packed.empty()) {
      exepack::UnpackResult unpacked = exepack::Unpack(packed.data(), packed.size());
      if (unpacked.ok()) exe_ = std::move(unpacked.image);
    }
  }
  // Art source and mode change only here, after every required file was read and parsed.
  SetArtSource(second ? ART_DOS_SECOND : ART_DOS_FIRST);
  hmrace::SetHm2DosMode(second);
  return true;
}

int DosArt::GetLibraryCount(int library) const {
  switch (library) {
    case 0:
      return lib1Dir_.count;
    case 1:
      return lib2Dir_.count;
    default:
      return lib3Dir_.count;
  }
}

// The special edition's LIB2 is tried first, then the first game's; both are parsed in the first
// game's layout.
void DosArt::LoadDecals(const fs::path& dataDir) {
  decalLib_ = ReadFileOrZipMember(dataDir / kSpecialEditionFolder / kDosLib2Name,
                                  dataDir / kSpecialEditionZipName, kSpecialEditionLib2Member, "SE decals");
  if (decalLib_.empty()) {
    decalLib_ = ReadFileOrZipMember(dataDir / kDosLib2Name, dataDir / kFirstDosZipName,
                                    kFirstDosZipFolder + std::string(kDosLib2Name), "DOS decals");
  }
  if (decalLib_.empty()) return;
  try {
    decalDir_ = GameDataReader().ReadDosLibrary(decalLib_, false);
  } catch (const std::exception& e) {
    // The stickers are an extra: a damaged library leaves the decal list empty.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "LIB2: %s, no DOS decals", e.what());
    decalLib_.clear();
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LIB2: parsed %d entries", decalDir_.count);
  // Each of the eight slots pushes exactly one entry, null when the picture is missing or fails to
  // decode, so every slot takes one position in decals_.
  for (int slot = 0; slot < kDecalCount; ++slot) {
    const int picture = kFirstDecalPicture + slot;
    if (!Found(decalDir_, picture, "LIB2 decal picture " + std::to_string(picture))) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LIB2: decal index %d out of range (%d entries), skipping",
                  picture, decalDir_.count);
      decals_.push_back(nullptr);
      continue;
    }
    std::unique_ptr<Bitmap> decal = Guarded("LIB2: decal " + std::to_string(picture), [&] {
      return CreateBitmap(decalLib_, decalDir_, picture, nullptr, false, 7, 6, nullptr);
    });
    if (decal) {
      const DOSBitmapEntry_t& e = decalDir_.entries[static_cast<size_t>(picture)];
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LIB2: loaded DOS decal %d (%dx%d)", slot, e.width, e.height);
    }
    decals_.push_back(std::move(decal));
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loaded %zu DOS decals from LIB2", decals_.size());
}

// Only assets with source 1 qualify: first-game DOS art serves only first-game assets, second-game
// DOS art serves both games.
bool DosArt::Serves(const Asset& asset) {
  return asset.source == 1 && ((IsFirstGameDosArt() && asset.game == 0) || IsSecondGameDosArt());
}

// Example: 42 reads LIB1 entry 42, 1042 reads LIB2 entry 42 (the borrowed first-game LIB2 when
// firstGameCars), and 2042 or any higher thousand reads LIB3 entry 42.
DosArt::Library DosArt::GetLibrary(int dosId, bool firstGameCars) const {
  switch (dosId / 1000) {
    case 0:
      return {lib1_, lib1Dir_};
    case 1:
      return firstGameCars ? Library{firstLib2_, firstLib2Dir_} : Library{lib2_, lib2Dir_};
    default:
      return {lib3_, lib3Dir_};
  }
}

std::unique_ptr<Bitmap> DosArt::CreateBitmap(const std::vector<uint8_t>& lib,
                                             const DosLibDirectory& directory, int index,
                                             const std::vector<uint16_t>* ramp, bool animated, int slotA,
                                             int slotB, const std::vector<HmLibColor>* palette) const {
  if (!InDirectory(directory, index)) return nullptr;
  const DOSBitmapEntry_t& entry = directory.entries[static_cast<size_t>(index)];
  const GameDataReader reader;
  std::vector<HmLibColor> colors;
  // An explicit palette wins; otherwise a ramp gives the paint palette with its shades in slotA
  // and slotB, and no ramp gives the entry's own palette type.
  if (palette) {
    colors = *palette;
  } else {
    colors = ramp ? reader.MakeDosPaintPalette(entry.paletteType, *ramp, slotA, slotB)
                  : reader.MakeDosPalette(entry.paletteType);
    // The second game programs the EGA registers for its own LIB3 and the borrowed first-game cars
    // only; every other library is shown through the default register setting.
    if (IsSecondGameDosArt() && &lib != &lib3_ && &lib != &firstLib2_) {
      for (size_t slot = 1; slot < colors.size() && slot < kDosEgaRegisters.size(); ++slot)
        if (slot != 6 && slot != 7) colors[slot] = EgaColors()[static_cast<size_t>(kDosEgaRegisters[slot])];
    }
  }
  const DecodedDosPicture picture = DecodeDosLibPicture(lib, directory, index, colors);
  std::unique_ptr<Bitmap> bitmap = animated ? std::make_unique<AnimatedBitmap>() : std::make_unique<Bitmap>();
  bitmap->LoadFromColors(picture.pixels, picture.width, picture.height, false, true, true);
  return bitmap;
}

Bitmap* DosArt::GetBitmapForAsset(const Asset& asset) {
  // Example: asset 42 of game 1 caches under 1042, the same asset of game 0 under 42.
  const int key = asset.game * 1000 + asset.id;
  const auto cached = pictures_.find(key);
  if (cached != pictures_.end()) return cached->second.get();

  int dosId;
  if (asset.game == 1) {
    dosId = MapHm2AssetToDos(asset.id);
  } else if (IsSecondGameDosArt()) {
    dosId = MapHm1AssetToHm2Dos(asset.id);
  } else {
    dosId = MapHm1AssetToDos(asset.id);
  }
  bool firstGameCars = false;
  // A first-game asset with no second-game picture falls back to the first game's own mapping, but
  // only when that lands in LIB2 (1000 to 1999) and the first game's cars were loaded; it is then
  // drawn from the borrowed LIB2.
  if (dosId < 0 && asset.game == 0 && IsSecondGameDosArt() && HasFirstGameDosCars()) {
    const int fromFirstGame = MapHm1AssetToDos(asset.id);
    if (fromFirstGame >= 1000 && fromFirstGame <= 1999) {
      dosId = fromFirstGame;
      firstGameCars = true;
    }
  }
  // Unmapped assets are not cached, so they are looked up again on each call.
  if (dosId < 0) return nullptr;

  const GameDataReader reader;
  // Kind 2 marks an animated asset; its grid is applied below only when both counts are positive.
  const bool animated = reader.GetAssetKind(1, asset.id, asset.game) == 2;
  const std::vector<HmLibColor> hallOfFame = MakeEgaPalette(kHm2HallOfFameEga);
  const std::vector<HmLibColor>* palette =
      IsSecondGameDosArt() && dosId == kHm2HallOfFamePicture ? &hallOfFame : nullptr;
  const Library library = GetLibrary(dosId, firstGameCars);
  const int index = dosId % 1000;
  if (!Found(library.directory, index, PictureName(dosId, firstGameCars))) return nullptr;
  std::unique_ptr<Bitmap> bitmap = Guarded("GetDosBitmapForAsset: " + PictureName(dosId, firstGameCars), [&] {
    return CreateBitmap(library.bytes, library.directory, index, nullptr, animated, 7, 6, palette);
  });
  if (!bitmap) return nullptr;
  SizeToEntry(*bitmap, library.directory, index);
  if (animated) {
    const std::pair<int, int> grid = reader.GetAnimationLayout(1, asset.id, asset.game);
    if (grid.first > 0 && grid.second > 0)
      static_cast<AnimatedBitmap&>(*bitmap).SetGrid(grid.first, grid.second);
  }
  Bitmap* result = bitmap.get();
  pictures_[key] = std::move(bitmap);
  return result;
}

std::vector<uint8_t> DosArt::ReadExeBlock(int segment, int offset, size_t length) const {
  if (exe_.empty()) return {};
  return ReadDosExeBytes(exe_, segment, offset, length);
}

Bitmap* DosArt::GetPaletteVariant(int index, const std::vector<uint16_t>& ramp, bool firstGameCars) {
  // Own and borrowed LIB2 keep separate caches because the same index names different pictures in
  // them.
  auto& cache = firstGameCars ? firstLib2Variants_ : lib2Variants_;
  const VariantKey key{index, PictureCache::HashPaintRamp(ramp)};
  const auto cached = cache.find(key);
  if (cached != cache.end()) return cached->second.get();
  const Library library = GetLibrary(1000 + index, firstGameCars);
  if (!Found(library.directory, index, PictureName(1000 + index, firstGameCars))) return nullptr;
  std::unique_ptr<Bitmap> bitmap =
      Guarded("GetDosPaletteVariant: " + PictureName(1000 + index, firstGameCars), [&] {
        // An empty ramp draws the entry's own palette but is still cached under the hash of the
        // empty ramp.
        return CreateBitmap(library.bytes, library.directory, index, ramp.empty() ? nullptr : &ramp, false, 7,
                            6, nullptr);
      });
  if (!bitmap) return nullptr;
  SizeToEntry(*bitmap, library.directory, index);
  Bitmap* result = bitmap.get();
  cache[key] = std::move(bitmap);
  return result;
}

// Not cached: every call decodes again and the caller owns the result.
std::unique_ptr<Bitmap> DosArt::MakeBitmap(int dosId, const std::vector<uint16_t>& ramp, int slotA, int slotB,
                                           bool firstGameCars) {
  const Library library = GetLibrary(dosId, firstGameCars);
  const int index = dosId % 1000;
  if (!Found(library.directory, index, PictureName(dosId, firstGameCars))) return nullptr;
  std::unique_ptr<Bitmap> bitmap = Guarded("MakeDosBitmap: " + PictureName(dosId, firstGameCars), [&] {
    return CreateBitmap(library.bytes, library.directory, index, &ramp, false, slotA, slotB, nullptr);
  });
  if (bitmap) SizeToEntry(*bitmap, library.directory, index);
  return bitmap;
}

std::unique_ptr<Bitmap> DosArt::MakeLib1Bitmap(int index, const std::vector<HmLibColor>& palette) {
  if (!Found(lib1Dir_, index, PictureName(index, false))) return nullptr;
  std::unique_ptr<Bitmap> bitmap = Guarded("MakeDosLib1Bitmap: LIB1 picture " + std::to_string(index), [&] {
    return CreateBitmap(lib1_, lib1Dir_, index, nullptr, false, 7, 6, &palette);
  });
  if (bitmap) SizeToEntry(*bitmap, lib1Dir_, index);
  return bitmap;
}

// The sizes are written before decoding, so they are set even when the decode fails and the result
// is empty.
std::vector<uint8_t> DosArt::GetPictureIndices(int dosId, int* width, int* height) {
  const Library library = GetLibrary(dosId, false);
  const int index = dosId % 1000;
  if (!Found(library.directory, index, PictureName(dosId, false))) return {};
  const DOSBitmapEntry_t& entry = library.directory.entries[static_cast<size_t>(index)];
  if (width) *width = entry.width;
  if (height) *height = entry.height;
  return Guarded("GetDosPictureIndices: DOS picture " + std::to_string(dosId), [&] {
    return DosPlanarToIndices(
        GameDataReader().DecodeDosPicture(library.bytes, entry, index, library.directory.count), entry);
  });
}

std::vector<bool> DosArt::GetPictureMask(int index) {
  if (!Found(lib2Dir_, index, PictureName(1000 + index, false))) return {};
  const DOSBitmapEntry_t& entry = lib2Dir_.entries[static_cast<size_t>(index)];
  return Guarded("GetDosPictureMask: LIB2 picture " + std::to_string(index), [&] {
    return DosPlanarToMask(GameDataReader().DecodeDosPicture(lib2_, entry, index, lib2Dir_.count), entry);
  });
}

Bitmap* DosArt::GetMaskedBitmap(int picture, int mask) {
  const auto cached = masked_.find({picture, mask});
  if (cached != masked_.end()) return cached->second.get();
  // Both indices are checked before decoding; a missing one is noted and nothing is cached.
  if (!Found(lib2Dir_, mask, PictureName(1000 + mask, false)) ||
      !Found(lib2Dir_, picture, PictureName(1000 + picture, false)))
    return nullptr;
  std::unique_ptr<Bitmap> bitmap =
      Guarded("GetDosMaskedBitmap: LIB2 picture " + std::to_string(picture),
              [&] { return CreateBitmap(lib2_, lib2Dir_, picture, nullptr, false, 7, 6, nullptr); });
  SDL_Surface* surface = bitmap ? bitmap->GetSurface() : nullptr;
  if (!surface) return nullptr;
  const std::vector<bool> flags = GetPictureMask(mask);
  const DOSBitmapEntry_t& maskEntry = lib2Dir_.entries[static_cast<size_t>(mask)];
  // Only the overlap of picture and mask is touched; pixels outside it keep their alpha.
  const int w = std::min<int>(surface->w, maskEntry.width);
  const int h = std::min<int>(surface->h, maskEntry.height);
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    // Rows are read as 32-bit pixels; a cleared flag clears the alpha bits and so hides that
    // pixel.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      // Flags are read row by row at the mask's width; a position past the end of the flags leaves
      // its pixel unchanged.
      const size_t at =
          static_cast<size_t>(maskEntry.width) * static_cast<size_t>(y) + static_cast<size_t>(x);
      if (at < flags.size() && !flags[at]) row[x] &= ~surface->format->Amask;
    }
  }
  SDL_UnlockSurface(surface);
  // The texture is refreshed from the surface after unlocking, or the drawn picture would not show
  // the mask.
  bitmap->UpdateTexture();
  SizeToEntry(*bitmap, lib2Dir_, picture);
  Bitmap* result = bitmap.get();
  masked_[{picture, mask}] = std::move(bitmap);
  return result;
}

Bitmap* DosArt::GetDecal(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= decals_.size()) return nullptr;
  return decals_[static_cast<size_t>(index)].get();
}

void DosArt::ApplyPointers(std::map<int, std::unique_ptr<Bitmap>>& pointers) {
  // First-game art has four cells 24 pixels wide, second-game art three cells 16 wide, stacked
  // down the sheet: cell 2 starts at y 32.
  const int cellWidth = IsFirstGameDosArt() ? 24 : 16;
  const int cells = IsFirstGameDosArt() ? 4 : 3;
  std::unique_ptr<Bitmap> sheet = Guarded("LoadCursors: LIB1 picture 1", [&] {
    return CreateBitmap(lib1_, lib1Dir_, kPointerPicture, nullptr, false, 7, 6, nullptr);
  });
  // When the sheet cannot be made, the map keeps whatever pointers it held.
  if (sheet && sheet->GetSurface()) {
    for (int j = 0; j < cells; ++j) {
      auto pointer = std::make_unique<Bitmap>(cellWidth, kPointerCellHeight, 32);
      const SDL_Rect cell{0, kPointerCellHeight * j, cellWidth, kPointerCellHeight};
      if (pointer->GetSurface()) {
        CopySurfacePixels(sheet->GetSurface(), &cell, pointer->GetSurface());
        pointer->UpdateTexture();
      }
      pointer->SetSize(cellWidth, kPointerCellHeight);
      pointers[j] = std::move(pointer);
    }
  }
  const auto one = pointers.find(1);
  if (one == pointers.end() || !one->second) return;
  // Keys 4 and 5 become separate copies of pointer 1 whenever it exists, whichever game's sheet
  // was cut.
  for (int copy : {4, 5}) pointers[copy] = std::make_unique<Bitmap>(*one->second);
}
