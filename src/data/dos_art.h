#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "data/formats/dos_lib.h"
#include "data/picture_cache.h"

class Bitmap;

// The DOS versions' pictures: the DOS files of the chosen game (picture libraries, data file, shapes,
// the unpacked executable), the pictures made of them (in place of lib.p pictures, recoloured car
// pictures, masks, one-off pictures), the eight sticker decals and the DOS mouse pointers. Every
// cached bitmap lives as long as this object; a picture whose data does not decode during play is
// reported once and gives null. Main thread only.
class DosArt {
 public:
  DosArt();
  ~DosArt();
  DosArt(const DosArt&) = delete;
  DosArt& operator=(const DosArt&) = delete;

  // Sets the art source to the Amiga pictures, then, when dos is set and game is 0 or 1, reads the
  // game's DOS files from dataDir (loose, else from its DOS zip). With every required file there it
  // parses the libraries, reads the first game's DOS car art while the second game runs (when
  // firstGameDosFiles), unpacks HM.EXE and switches the art source to the game's DOS pictures: true.
  // Otherwise the warning "DOS graphics need <zip>, using the Amiga art": false. Throws
  // std::runtime_error when a required library's directory is longer than the file.
  bool Load(const std::filesystem::path& dataDir, int game, bool dos, bool firstGameDosFiles);
  // The eight sticker decals from the special edition's LIB2, else the first game's LIB2; none when
  // neither is there.
  void LoadDecals(const std::filesystem::path& dataDir);

  // Whether a request for this lib.p picture goes to the DOS pictures first: under the first game's
  // DOS art for its own pictures, under the second game's for both games'.
  static bool Serves(const Asset& asset);
  // The DOS picture standing in for the lib.p picture, cached; null when it has none or it cannot
  // be made.
  Bitmap* GetBitmapForAsset(const Asset& asset);

  // One library and its directory.
  struct Library {
    const std::vector<uint8_t>& bytes;
    const DosLibDirectory& directory;
  };
  // Of a DOS picture id: LIB1 below 1000, LIB2 (the first game's with firstGameCars) below 2000,
  // LIB3 above.
  Library GetLibrary(int dosId, bool firstGameCars) const;

  // Picture `index` of the library as a new bitmap (animated when asked) at the entry's size:
  // in the given palette, else the entry's base palette with the ramp's shades 2 and 6 in slotA and
  // slotB, else the base palette; under the second game's DOS art LIB1, LIB2, the decal library and
  // the car-set libraries take the EGA colours in slots 1 to 15 but 6 and 7. Empty for an index
  // outside the directory; throws std::runtime_error when the picture's data does not decode.
  std::unique_ptr<Bitmap> CreateBitmap(const std::vector<uint8_t>& lib, const DosLibDirectory& directory,
                                       int index, const std::vector<uint16_t>* ramp, bool animated, int slotA,
                                       int slotB, const std::vector<HmLibColor>* palette) const;

  // A block of the unpacked executable; empty when there is none or it does not hold the block.
  std::vector<uint8_t> ReadExeBlock(int segment, int offset, size_t length) const;

  // LIB2 picture `index` recoloured with the ramp (slots 7 and 6), cached per ramp.
  Bitmap* GetPaletteVariant(int index, const std::vector<uint16_t>& ramp, bool firstGameCars);
  // A new bitmap of the DOS picture with the ramp in slotA and slotB; empty on a bad id.
  std::unique_ptr<Bitmap> MakeBitmap(int dosId, const std::vector<uint16_t>& ramp, int slotA, int slotB,
                                     bool firstGameCars);
  // One colour index 0..15 per pixel, row by row, with the entry's size in *width and *height;
  // empty on a bad id or when the picture has fewer than four planes.
  std::vector<uint8_t> GetPictureIndices(int dosId, int* width, int* height);
  // A new bitmap of LIB1 picture `index` in the palette.
  std::unique_ptr<Bitmap> MakeLib1Bitmap(int index, const std::vector<HmLibColor>& palette);
  // LIB2 picture `picture`, transparent where LIB2 picture `mask` has its first plane's bit set; cached.
  Bitmap* GetMaskedBitmap(int picture, int mask);
  // One flag per pixel of LIB2 picture `index`: true where its first plane's bit is clear.
  std::vector<bool> GetPictureMask(int index);
  // Decal 0..7; null outside or for a decal that could not be made.
  Bitmap* GetDecal(int index) const;
  bool HasDecals() const { return !decals_.empty(); }

  // The pointers from LIB1 picture 1: its cells one below the other, 16 rows high, 24 pixels wide
  // (four cells) under the first game's DOS art and 16 (three cells) under the second game's. Then
  // pointers 4 and 5 become copies of pointer 1.
  void ApplyPointers(std::map<int, std::unique_ptr<Bitmap>>& pointers);

  // Both the first game's LIB2 and HOT_DATA were read while the second game runs.
  bool HasFirstGameDosCars() const { return !firstLib2_.empty() && !firstData_.empty(); }

  const std::vector<uint8_t>& GetDataFile() const { return dataFile_; }
  const DosLibDirectory& GetLib2Entries() const { return lib2Dir_; }
  const std::vector<uint8_t>& GetFirstGameDataFile() const { return firstData_; }
  const DosLibDirectory& GetFirstGameLib2Entries() const { return firstLib2Dir_; }
  const std::vector<uint8_t>& GetShapeData() const { return shapes_; }
  // HM.EXE after EXEPACK unpacking; the sound start-up may fill it before Load.
  std::vector<uint8_t>& GetExeData() { return exe_; }
  // Picture counts of LIB1, LIB2 and LIB3.
  int GetLibraryCount(int library) const;

 private:
  using VariantKey = std::pair<int, size_t>;  // picture index, ramp hash

  // Calls make; a decoder error is reported once per `what` and remembered: the empty result then and
  // on every later call.
  template <typename Make>
  auto Guarded(const std::string& what, Make make) -> decltype(make());

  std::vector<uint8_t> decalLib_;
  std::vector<uint8_t> lib1_;
  std::vector<uint8_t> lib2_;
  DosLibDirectory lib1Dir_;
  DosLibDirectory lib2Dir_;
  std::vector<uint8_t> lib3_;
  std::vector<uint8_t> shapes_;
  DosLibDirectory lib3Dir_;
  std::vector<uint8_t> dataFile_;
  std::vector<uint8_t> firstLib2_;
  DosLibDirectory firstLib2Dir_;
  std::vector<uint8_t> firstData_;
  std::map<VariantKey, std::unique_ptr<Bitmap>> firstLib2Variants_;
  std::map<int, std::unique_ptr<Bitmap>> pictures_;
  std::map<VariantKey, std::unique_ptr<Bitmap>> lib2Variants_;
  std::map<std::pair<int, int>, std::unique_ptr<Bitmap>> masked_;
  DosLibDirectory decalDir_;
  std::vector<std::unique_ptr<Bitmap>> decals_;
  std::vector<uint8_t> exe_;
  std::set<std::string> failed_;
};
