/*
 * Keeps, for each car set definition at the same index, the set's sprite library and car data
 * bytes, the library's parsed directory, and the bitmaps made from it. LoadFiles fills one set's
 * bytes and directory. GetBitmap and GetPaletteVariant then decode sprites on demand through a
 * DosArt and cache them per sprite, or per sprite and ramp hash. The store owns the bitmaps and
 * hands out plain pointers to them. The public accessors check the index with FindCarSetDef before
 * indexing sets_, and Make relies on its callers having done so.
 */
#include "data/car_set_assets.h"

#include <SDL.h>

#include <exception>
#include <string>

#include "career/car_set_def.h"
#include "data/dos_art.h"
#include "data/formats/game_data_reader.h"
#include "data/game_files_loader.h"
#include "data/missing_pictures.h"
#include "data/picture_cache.h"
#include "gfx/bitmap.h"

// sets_ gets one entry per definition up front, so a valid set number indexes it directly and
// LoadFiles never has to grow it.
CarSetStore::CarSetStore() : sets_(GetCarSetDefs().size()) {}
CarSetStore::~CarSetStore() = default;

void CarSetStore::LoadFiles(int set, const std::filesystem::path& dataDir) {
  const CarSetDef* def = FindCarSetDef(set);
  if (!def || def->archive.empty()) return;
  CarSetAssets& assets = sets_[static_cast<size_t>(set)];
  const std::filesystem::path zip = dataDir / def->archive;
  const std::filesystem::path folder = dataDir / def->folder;
  assets.spriteLib =
      ReadFileOrZipMember(folder / CarSetLooseName(def->libFile), zip, def->libFile, def->displayName);
  if (assets.spriteLib.empty()) return;
  assets.carData =
      ReadFileOrZipMember(folder / CarSetLooseName(def->dataFile), zip, def->dataFile, def->displayName);
  // Clearing the library too keeps the rule HasFiles checks: a set has both files or neither.
  if (assets.carData.empty()) {
    assets.spriteLib.clear();
    return;
  }
  try {
    // The false flag reads the directory in the first game's layout, the same layout DosArt uses
    // for the first game's LIB2.
    assets.spriteTable = GameDataReader().ReadDosLibrary(assets.spriteLib, false);
  } catch (const std::exception& e) {
    // An extra set: a damaged library leaves it out instead of ending the start-up.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Car set '%s': %s", def->key.c_str(), e.what());
    assets.spriteLib.clear();
    assets.carData.clear();
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car set '%s': %d sprites, %zu bytes of car data",
              def->key.c_str(), assets.spriteTable.count, assets.carData.size());
}

bool CarSetStore::HasFiles(int set) const {
  if (!FindCarSetDef(set)) return false;
  const CarSetAssets& assets = sets_[static_cast<size_t>(set)];
  return !assets.spriteLib.empty() && !assets.carData.empty();
}

const std::vector<uint8_t>& CarSetStore::GetData(int set) const {
  static const std::vector<uint8_t> kEmpty;
  return FindCarSetDef(set) ? sets_[static_cast<size_t>(set)].carData : kEmpty;
}

DosLibDirectory& CarSetStore::GetSpriteTable(int set) {
  // Writable like the sets' own; a caller that wrote into the shared empty one finds it emptied again.
  static DosLibDirectory empty;
  empty = {};
  return FindCarSetDef(set) ? sets_[static_cast<size_t>(set)].spriteTable : empty;
}

std::unique_ptr<Bitmap> CarSetStore::Make(int set, int sprite, const std::vector<uint16_t>* ramp,
                                          const DosArt& maker) {
  // No bounds check here: both callers have already passed FindCarSetDef.
  const CarSetDef& def = GetCarSetDefs()[static_cast<size_t>(set)];
  CarSetAssets& assets = sets_[static_cast<size_t>(set)];
  std::unique_ptr<Bitmap> bitmap;
  // A pair that threw once is not decoded again; it falls straight to the null path below.
  if (!failed_.count({set, sprite})) {
    try {
      // A ramp, when given, supplies the paint shades for palette slots 7 and 6; without one the
      // entry's own palette type is used.
      bitmap = maker.CreateBitmap(assets.spriteLib, assets.spriteTable, sprite, ramp, false, 7, 6, nullptr);
    } catch (const std::exception& e) {
      failed_.insert({set, sprite});
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Car set '%s': sprite %d cannot be decoded: %s",
                   def.key.c_str(), sprite, e.what());
    }
  }
  // Reached both when decoding threw and when CreateBitmap returned null for a sprite outside the
  // directory; either way the picture is recorded as missing.
  if (!bitmap) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car set '%s': sprite %d out of range (%d entries)",
                def.key.c_str(), sprite, assets.spriteTable.count);
    NoteMissingPicture("car set '" + def.key + "' sprite " + std::to_string(sprite));
    return nullptr;
  }
  // A non-null bitmap means the sprite passed the directory bounds check inside CreateBitmap, so
  // this entry exists.
  const DOSBitmapEntry_t& e = assets.spriteTable.entries[static_cast<size_t>(sprite)];
  bitmap->SetSize(e.width, e.height);
  return bitmap;
}

Bitmap* CarSetStore::GetBitmap(int set, int sprite, const DosArt& maker) {
  if (!FindCarSetDef(set)) return nullptr;
  auto& cache = sets_[static_cast<size_t>(set)].pictures;
  const auto cached = cache.find(sprite);
  if (cached != cache.end()) return cached->second.get();
  std::unique_ptr<Bitmap> bitmap = Make(set, sprite, nullptr, maker);
  // A sprite that could not be made is not cached, so a later call tries again unless it is in
  // failed_.
  if (!bitmap) return nullptr;
  Bitmap* result = bitmap.get();
  cache[sprite] = std::move(bitmap);
  return result;
}

Bitmap* CarSetStore::GetPaletteVariant(int set, int sprite, const std::vector<uint16_t>& ramp,
                                       const DosArt& maker) {
  if (ramp.empty()) return GetBitmap(set, sprite, maker);
  if (!FindCarSetDef(set)) return nullptr;
  auto& cache = sets_[static_cast<size_t>(set)].repainted;
  // Example: sprite 3 with ramp R caches under (3, hash of R); a ramp with a different hash makes
  // a separate bitmap of the same sprite.
  const std::pair<int, size_t> key{sprite, PictureCache::HashPaintRamp(ramp)};
  const auto cached = cache.find(key);
  if (cached != cache.end()) return cached->second.get();
  std::unique_ptr<Bitmap> bitmap = Make(set, sprite, &ramp, maker);
  if (!bitmap) return nullptr;
  Bitmap* result = bitmap.get();
  cache[key] = std::move(bitmap);
  return result;
}
