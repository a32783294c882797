#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "data/game_files_loader.h"

class Bitmap;

// The key of a cached picture: kind (0 plain, 1 opaque, 2 animated strip), source (1 the game's
// sprite library), picture id and game. Equal only when all four are.
struct Asset {
  int kind = 0;
  int source = 1;
  int id = 0;
  int game = 0;
  bool operator==(const Asset& o) const {
    return kind == o.kind && source == o.source && id == o.id && game == o.game;
  }
};

// The decoded pictures of the loaded games: the bitmap of each lib.p picture under its key, the
// recoloured variants, the decal sheet, the mouse pointers and the stock palettes. A picture that
// cannot be decoded is reported once and never tried again. Bitmaps it hands out live as long as it.
class PictureCache {
 public:
  // Pictures are decoded from the files of `games`, which must outlive the cache.
  explicit PictureCache(GameFilesLoader& games);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The cached picture of the key, decoding a picture of a loaded game on first request; null (with a
  // warning, once per key) when the key matches no picture, also when its kind is not the picture's own.
  // A game marked absent gives null without a warning.
  Bitmap* GetBitmap(const Asset& key);
  // The files of `game` are not there, which the caller has told the player once: its pictures are
  // not reported one by one.
  void MarkGameAbsent(int game) { absentGames_.insert(game); }
  size_t GetCachedPictureCount() const { return bitmapCache_.size(); }
  // Decode lib.p picture `index` of `game` (with the paint palette, when not empty) and append it
  // under its own key.
  void UpdateAsset(const std::vector<uint8_t>& lib, int index, const std::vector<HmLibColor>& paintPalette,
                   int game);
  // The picture recoloured with a paint ramp (nine 12-bit shades), built once per ramp; null when the
  // picture cannot be decoded.
  Bitmap* GetPaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                            const std::vector<uint16_t>& ramp);
  static size_t HashPaintRamp(const std::vector<uint16_t>& ramp);
  // The 32 twelve-bit colours the picture is drawn with.
  std::vector<uint16_t> GetAssetColors(const Asset& asset);

  // The first game's decal sheet (a crop of its picture 280), made when `game` is 0; throws
  // AssetLoadError("Failed to load car decals") without that picture.
  void LoadCarDecals(int game);
  Bitmap* GetCarDecals() const { return decalSheet_; }

  // Stock palettes 0, 1 and 4: 32 colours and their half-bright copies.
  void LoadStockPalettes();
  // A copy of stock palette n; palette 0 (with an error line) for any other n.
  std::vector<HmLibColor> GetStockPalette(int n) const;

  // The six mouse pointers (0..5) from the executable of `game`.
  void LoadCursors(const std::vector<uint8_t>& exe, int game);
  std::map<int, std::unique_ptr<Bitmap>>& GetCursorBitmaps() { return cursorBitmaps_; }

 private:
  // Picture id, paint-ramp hash, game; ordered by id, then game, then hash.
  struct VariantKey {
    int id;
    size_t hash;
    int game;
    bool operator<(const VariantKey& o) const {
      return std::tie(id, game, hash) < std::tie(o.id, o.game, o.hash);
    }
  };

  // Decodes the picture with the ramp's paint palette into the variant cache under key; a plain
  // picture even for an animated strip.
  void CreateAndCachePaletteVariant(const std::vector<uint8_t>& lib, const Asset& asset,
                                    const std::vector<uint16_t>& ramp, const VariantKey& key);
  Bitmap* FindCached(const Asset& key) const;
  bool HasCachedPicture(int source, int id, int game) const;
  // Decodes one picture into a new bitmap (animated for kind 2 unless plainOnly); null when the
  // index is outside lib.p or the decoder fails (each logged once per picture, naming the caller).
  std::unique_ptr<Bitmap> DecodePicture(const std::vector<uint8_t>& lib, int index, int source,
                                        const std::vector<HmLibColor>& paintPalette, int game, bool plainOnly,
                                        const char* caller);
  void LogDosFallback(const Asset& key, const char* what) const;

  GameFilesLoader& games_;
  std::vector<std::pair<Asset, std::unique_ptr<Bitmap>>> bitmapCache_;
  std::map<VariantKey, std::unique_ptr<Bitmap>> paletteVariants_;
  std::map<int, std::unique_ptr<Bitmap>> cursorBitmaps_;
  std::map<int, std::vector<HmLibColor>> stockPalettes_;
  Bitmap* decalSheet_ = nullptr;
  Bitmap* decalSource_ = nullptr;
  // Pictures (source, id, game) whose decoding failed: reported once, not retried.
  std::set<std::tuple<int, int, int>> failedPictures_;
  // Pictures (source, id, game) asked for outside lib.p, and keys (kind, source, id, game) that found
  // no picture: each is logged once, as a screen asks again on every frame.
  std::set<std::tuple<int, int, int>> picturesReportedOutside_;
  std::set<std::tuple<int, int, int, int>> keysReportedMissing_;
  std::set<int> absentGames_;
};
