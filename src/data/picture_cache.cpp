/*
 * Decodes the lib.p pictures of the games held by GameFilesLoader into bitmaps on demand.
 * GetBitmap searches bitmapCache_ by the full Asset key; on a miss for a loaded game it decodes
 * through UpdateAsset and DecodePicture, which store the entry under the kind GameDataReader gives
 * for that picture, so a request naming another kind never matches and is reported once.
 * Recoloured variants go through GetPaletteVariant into a map keyed by id, ramp hash and game.
 * Sets of failed and reported keys keep each log line and each failed decode to a single
 * occurrence.
 */
#include "data/picture_cache.h"

#include <SDL.h>

#include <exception>
#include <utility>

#include "data/formats/art_source.h"
#include "data/formats/asset_load_error.h"
#include "data/formats/decoded_picture.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/pointer_image.h"
#include "data/game_files.h"
#include "data/missing_pictures.h"
#include "gfx/animated_bitmap.h"
#include "gfx/bitmap.h"

PictureCache::PictureCache(GameFilesLoader& games) : games_(games) {}

PictureCache::~PictureCache() = default;

// Linear scan that returns the first entry equal on all four fields.
Bitmap* PictureCache::FindCached(const Asset& key) const {
  for (const auto& entry : bitmapCache_)
    if (entry.first == key) return entry.second.get();
  return nullptr;
}

// Ignores kind: this answers whether any entry of the picture exists, whatever kind it was stored
// under.
bool PictureCache::HasCachedPicture(int source, int id, int game) const {
  for (const auto& entry : bitmapCache_) {
    const Asset& k = entry.first;
    if (k.source == source && k.id == id && k.game == game) return true;
  }
  return false;
}

std::unique_ptr<Bitmap> PictureCache::DecodePicture(const std::vector<uint8_t>& lib, int index, int source,
                                                    const std::vector<HmLibColor>& paintPalette, int game,
                                                    bool plainOnly, const char* caller) {
  // Get inserts an empty record for a game never loaded; its table is then empty, so any index
  // falls outside it and gives null.
  GameFilesLoader::GameFiles& files = games_.Get(game);
  const LibPDirectory& table = files.libTable;
  if (index < 0 || index >= static_cast<int>(table.entries.size())) {
    // Screens ask for their pictures every frame; the line once is enough. The picture is not marked
    // failed: a game loaded later may hold it.
    if (picturesReportedOutside_.insert({source, index, game}).second) {
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: index %d outside %s (%zu entries)", caller, index,
                   kLibPName, table.entries.size());
    }
    return nullptr;
  }
  // Checked before decoding, so a picture that failed once costs a set lookup and no log line.
  if (failedPictures_.count({source, index, game})) return nullptr;
  // A damaged picture must never end the program during play: it is reported once and stays missing.
  try {
    const DecodedPicture picture =
        DecodeLibPicture(lib, table, index, source, game, files.exePalettes, paintPalette);
    const int w = picture.width;
    const int h = picture.height;
    // An animated strip only when plainOnly is false; palette variants pass true and always get a
    // plain Bitmap.
    if (picture.kind == 2 && !plainOnly) {
      auto animated = std::make_unique<AnimatedBitmap>();
      animated->LoadFromColors(picture.pixels, w, h, true, true, false);
      animated->SetSize(w, h);
      // The grid is only set when both counts are positive; otherwise the strip keeps the bitmap's
      // default.
      if (picture.gridRows > 0 && picture.gridColumns > 0)
        animated->SetGrid(picture.gridRows, picture.gridColumns);
      return animated;
    }
    auto bitmap = std::make_unique<Bitmap>();
    // Kind 1 is the opaque picture, so it alone asks LoadFromColors for opacity.
    bitmap->LoadFromColors(picture.pixels, w, h, picture.kind == 1, picture.blackOpaque, false);
    bitmap->SetSize(w, h);
    return bitmap;
  } catch (const std::exception& e) {
    // Keyed without kind, so a failure met while decoding a palette variant also stops plain
    // requests for that picture, and the reverse.
    failedPictures_.insert({source, index, game});
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: picture %d of game %d cannot be decoded: %s", caller,
                 index, game, e.what());
    return nullptr;
  }
}

void PictureCache::UpdateAsset(const std::vector<uint8_t>& lib, int index,
                               const std::vector<HmLibColor>& paintPalette, int game) {
  // The source is always 1 (lib.p). The request's kind plays no part here.
  std::unique_ptr<Bitmap> bitmap = DecodePicture(lib, index, 1, paintPalette, game, false, "UpdateAsset");
  if (!bitmap) return;
  // The stored kind is the picture's own, whatever kind was asked for. A repeated call appends
  // another entry, and FindCached returns the first one.
  const Asset key{GameDataReader().GetAssetKind(1, index, game), 1, index, game};
  bitmapCache_.emplace_back(key, std::move(bitmap));
}

void PictureCache::LogDosFallback(const Asset& key, const char* what) const {
  if (!IsDosArt() || key.source != 1) return;
  // Static, so it is shared by every cache and logs each (game, id) once per process, whichever
  // path asked first.
  static std::set<std::pair<int, int>> reported;
  if (reported.insert({key.game, key.id}).second) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "DOS mode, Amiga picture: game %d id %d (%s)", key.game, key.id,
                what);
  }
}

Bitmap* PictureCache::GetBitmap(const Asset& key) {
  // Says once when a DOS version asks for an Amiga picture.
  LogDosFallback(key, "plain");
  if (Bitmap* found = FindCached(key)) return found;
  // Decoded only when no entry of the picture exists yet: a request of the wrong kind must not add a
  // copy on every call.
  if (key.source == 1 && games_.IsLoaded(key.game) && !HasCachedPicture(key.source, key.id, key.game)) {
    // An empty paint palette decodes the picture in its own colours.
    UpdateAsset(games_.Get(key.game).libP, key.id, {}, key.game);
    if (Bitmap* found = FindCached(key)) return found;
  }
  // Games marked absent stay silent. Others warn once per full key, so the same id asked for under
  // two kinds warns twice.
  if (!absentGames_.count(key.game) &&
      keysReportedMissing_.insert({key.kind, key.source, key.id, key.game}).second) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Warning: Asset not found (wrong type of asset?): %d", key.id);
    NoteMissingPicture("lib.p picture " + std::to_string(key.id) + " of game " + std::to_string(key.game));
  }
  return nullptr;
}

size_t PictureCache::HashPaintRamp(const std::vector<uint16_t>& ramp) {
  uint64_t seed = 0;
  // Each shade is mixed in the manner of boost's hash_combine, so order matters. An empty ramp
  // hashes to 0; the ramp {1} gives 0 ^ (1 + 0x9e3779b9) = 0x9e3779ba.
  for (uint16_t v : ramp) seed ^= uint64_t{v} + 0x9e3779b9u + (seed << 6) + (seed >> 2);
  return static_cast<size_t>(seed);
}

Bitmap* PictureCache::GetPaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                        const std::vector<uint16_t>& ramp) {
  const VariantKey key{asset.id, HashPaintRamp(ramp), asset.game};
  auto it = paletteVariants_.find(key);
  if (it != paletteVariants_.end()) return it->second.get();
  LogDosFallback(asset, "car paint");
  CreateAndCachePaletteVariant(lib, asset, ramp, key);
  // Looked up again because the create step inserts nothing when decoding fails. A later call then
  // retries, but DecodePicture returns null at once from failedPictures_.
  it = paletteVariants_.find(key);
  return it == paletteVariants_.end() ? nullptr : it->second.get();
}

void PictureCache::CreateAndCachePaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                                const std::vector<uint16_t>& ramp, const VariantKey& key) {
  std::unique_ptr<Bitmap> bitmap =
      DecodePicture(lib, asset.id, asset.source, GameDataReader().MakePaintPalette(ramp), asset.game, true,
                    "CreateAndCachePaletteVariant");
  if (bitmap) paletteVariants_[key] = std::move(bitmap);
}

std::vector<uint16_t> PictureCache::GetAssetColors(const Asset& asset) {
  // Get inserts an empty record for an unloaded game, so its exePalettes are empty.
  return GameDataReader().GetPictureColors(asset.source, asset.id, asset.game,
                                           games_.Get(asset.game).exePalettes);
}

void PictureCache::LoadCarDecals(int game) {
  // Only the first game has decals. For any other game decalSheet_ keeps what it already held.
  if (game != 0) return;
  if (!decalSource_) {
    // The sheet is fetched under the Amiga art source, and the previous source is restored before
    // the null check, so a throw leaves the art source as it was.
    const ArtSource previous = GetArtSource();
    SetArtSource(ART_AMIGA);
    // Asked for as kind 2 (animated strip) of source 1, picture 280 of game 0. If the picture's
    // own kind differs, GetBitmap returns null and the throw follows.
    Bitmap* sheet = GetBitmap(Asset{2, 1, 280, 0});
    SetArtSource(previous);
    if (!sheet) throw AssetLoadError("Failed to load car decals");
    // Crops the cached bitmap itself, so later GetBitmap calls for this key get the cropped sheet.
    // decalSource_ makes sure it is cropped only once.
    sheet->Crop(SDL_Rect{4, 9, 222, 51});
    decalSource_ = sheet;
  }
  decalSheet_ = decalSource_;
}

void PictureCache::LoadStockPalettes() {
  // Only palettes 0, 1 and 4 are built; a second call rebuilds them.
  for (int n : {0, 1, 4}) stockPalettes_[n] = GameDataReader().MakeAmigaPalette(GetStockAmigaColors(n), true);
}

std::vector<HmLibColor> PictureCache::GetStockPalette(int n) const {
  // Before LoadStockPalettes has run, any request gives an empty palette without an error line.
  if (stockPalettes_.empty()) return {};
  auto it = stockPalettes_.find(n);
  if (it == stockPalettes_.end()) {
    SDL_LogError(SDL_LOG_CATEGORY_ERROR, "GetStockPalette: palette %d not found", n);
    it = stockPalettes_.find(0);
    if (it == stockPalettes_.end()) return {};
  }
  return it->second;
}

void PictureCache::LoadCursors(const std::vector<uint8_t>& exe, int game) {
  for (int pointer = 0; pointer < kPointerImageCount; ++pointer) {
    const DecodedPicture picture = DecodeGamePointer(exe, game, pointer);
    // A pointer the executable lacks is skipped. A bitmap an earlier call stored under that number
    // stays in the map.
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
