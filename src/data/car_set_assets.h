#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "data/formats/dos_lib.h"

class Bitmap;
class DosArt;

// What one car set of GetCarSetDefs() brings along: its sprite library (a DOS LIB2) and car data
// file when it comes in an archive of its own, and the pictures made of them.
struct CarSetAssets {
  std::vector<uint8_t> spriteLib;  // empty when not installed
  std::vector<uint8_t> carData;    // empty when not installed
  DosLibDirectory spriteTable;     // always in the first game's 30-byte form
  std::map<int, std::unique_ptr<Bitmap>> pictures;
  std::map<std::pair<int, size_t>, std::unique_ptr<Bitmap>> repainted;  // sprite, ramp hash
};

// The car-set assets, one per definition at the same index. Indices outside the list give empty
// results and change nothing. Pictures live as long as this object.
class CarSetStore {
 public:
  CarSetStore();
  ~CarSetStore();
  CarSetStore(const CarSetStore&) = delete;
  CarSetStore& operator=(const CarSetStore&) = delete;

  // Reads the set's sprite library and car data: loose from its folder of dataDir, else from its
  // archive. A set with a library but no car data keeps neither.
  void LoadFiles(int set, const std::filesystem::path& dataDir);
  // Both files are there.
  bool HasFiles(int set) const;
  const std::vector<uint8_t>& GetData(int set) const;
  DosLibDirectory& GetSpriteTable(int set);

  // The sprite in the set library's own palette, cached; null (logged) when it cannot be made.
  Bitmap* GetBitmap(int set, int sprite, const DosArt& maker);
  // The sprite with the ramp's shades 2 and 6 in palette slots 7 and 6, cached per ramp; an empty
  // ramp gives GetBitmap.
  Bitmap* GetPaletteVariant(int set, int sprite, const std::vector<uint16_t>& ramp, const DosArt& maker);

 private:
  std::unique_ptr<Bitmap> Make(int set, int sprite, const std::vector<uint16_t>* ramp, const DosArt& maker);

  std::vector<CarSetAssets> sets_;
  // (set, sprite) whose data did not decode: reported once.
  std::set<std::pair<int, int>> failed_;
};
