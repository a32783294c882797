#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "data/formats/car_data_records.h"
#include "data/formats/dos_lib.h"
#include "data/formats/lib_p.h"

// Stateless reader and writer of the game's picture files, Amiga and DOS. Every operation takes the file
// image as bytes and returns new vectors; nothing is cached here.
class GameDataReader {
 public:
  // --- Sprite libraries ---

  // Directory of a lib.p image. Throws std::runtime_error("Read beyond vector bounds") when the image
  // is shorter than its directory.
  LibPDirectory ReadLibP(const std::vector<uint8_t>& lib) const;

  // The entry's packed bytes. Throws std::runtime_error("Can't read data because offset is larger
  // than data size.") when they do not lie inside the image.
  std::vector<uint8_t> ReadLibPPackedData(const std::vector<uint8_t>& lib, const BitmapEntry_t& entry,
                                          int count) const;

  // Unpacks run-length data into at least PlanarSize(entry) planar bytes (zero-filled when the data
  // ends early). Empty when the table has not 16 rows (reported on stdout) or the entry is not
  // decodable (IsDecodableEntry).
  std::vector<uint8_t> DecodeLibPRle(const std::vector<RleRow>& table, const BitmapEntry_t& entry,
                                     const std::vector<uint8_t>& packed) const;

  // ReadLibPPackedData then DecodeLibPRle with the lib.p table; pictureIndex is not used.
  std::vector<uint8_t> DecodeLibPPicture(const std::vector<uint8_t>& lib, int pictureIndex, int count,
                                         const BitmapEntry_t& entry) const;

  // width * height colour indices, row by row; empty when the planar data is shorter than the entry
  // needs or the entry is not decodable.
  std::vector<uint8_t> PlanarToIndices(const std::vector<uint8_t>& planar, const BitmapEntry_t& entry) const;

  // Fixed per-picture attributes. source 1 is the game's lib.p; game 0 first game, 1 second game.
  int GetAssetKind(int source, int pictureId, int game) const;
  bool IsOpaquePicture(int source, int pictureId, int game) const;
  std::pair<int, int> GetAnimationLayout(int source, int pictureId, int game) const;  // rows, columns

  // --- DOS picture libraries ---

  // Directory of a DOS library in the second game's 28-byte layout (secondLayout) or the first
  // game's 30-byte layout. Throws std::runtime_error("Read beyond vector bounds") when the image is
  // shorter than its directory.
  DosLibDirectory ReadDosLibrary(const std::vector<uint8_t>& lib, bool secondLayout) const;

  // The entry's packed bytes, at its data start + offset. Throws std::runtime_error("Can't read DOS
  // data because offset is larger than data size.") when they do not lie inside the image.
  std::vector<uint8_t> ReadDosPackedData(const std::vector<uint8_t>& lib, const DOSBitmapEntry_t& entry,
                                         int count) const;

  // Unpacks a picture's packed bytes into its planes, filled up with zeros to DosPlanarSize (runs are
  // appended whole, so it may be longer). Empty when the bytes lack the 0xBC signature or the entry
  // claims more than kMaxDosPixels pixels.
  std::vector<uint8_t> DecodeDosRle(const DOSBitmapEntry_t& entry, const std::vector<uint8_t>& packed) const;

  // ReadDosPackedData then DecodeDosRle; pictureIndex and count are not used.
  std::vector<uint8_t> DecodeDosPicture(const std::vector<uint8_t>& lib, const DOSBitmapEntry_t& entry,
                                        int pictureIndex, int count) const;

  // The DOS base palette; index 0 becomes red for type 1 and white for type 2.
  std::vector<HmLibColor> MakeDosPalette(int paletteType) const;

  // MakeDosPalette with, when the ramp has at least seven shades, shade 2 in slotA and shade 6 in
  // slotB (slots outside 0..15 are left alone).
  std::vector<HmLibColor> MakeDosPaintPalette(int paletteType, const std::vector<uint16_t>& ramp, int slotA,
                                              int slotB) const;

  // width * height colours, row by row; pixels whose index lies outside the palette, and those of
  // bytes beyond the planar data, stay transparent black.
  std::vector<HmLibColor> DosPlanarToColors(const std::vector<uint8_t>& planar,
                                            const std::vector<HmLibColor>& palette,
                                            const DOSBitmapEntry_t& entry) const;

  // --- Car tables of the data files ---
  // Each takes the whole file; a file too short for the table gives an empty result. "HM_Data" and
  // "HM2_data" are the Amiga files of the first and second game, "HOT_DATA" the first game's DOS file
  // (also the special edition's car data), "HM2_DATA" the second game's DOS file.

  // 26 records of "HM_Data", as stored; empty below 584 bytes.
  std::vector<HmCarSpecEntry> ReadHm1CarSpecs(const std::vector<uint8_t>& data) const;
  // 22 records converted from the 20-byte rows of "HM2_data"; empty below 660 bytes.
  std::vector<HmCarSpecEntry> ReadHm2CarSpecs(const std::vector<uint8_t>& data) const;
  // 26 records converted from the little-endian rows of "HOT_DATA"; empty below 1904 bytes.
  std::vector<HmCarSpecEntry> ReadDosCarSpecs(const std::vector<uint8_t>& data) const;

  // The sprite rows of an Amiga file: 26 ("HM_Data", game 0) or 22 ("HM2_data", game 1).
  std::vector<CarSpriteRefs> ReadCarSpriteRefs(const std::vector<uint8_t>& data, int game) const;
  // The sprites of the DOS files (26 of "HOT_DATA", 22 of "HM2_DATA"); the two row values stay 0.
  std::vector<CarSpriteRefs> ReadDosCarSpriteRefs(const std::vector<uint8_t>& data) const;
  std::vector<CarSpriteRefs> ReadHm2DosCarSpriteRefs(const std::vector<uint8_t>& data) const;

  // The car metadata of a set: layout bytes, click boxes and classified ads. 25 records of
  // "HM_Data" (empty when short or an ad cannot be read), 22 of "HM2_data" (a car whose ad cannot
  // be read keeps an empty ad), 25 of "HOT_DATA" (empty when short or an ad cannot be read) and 22
  // of "HM2_DATA" (no ads).
  std::vector<CarMetadata_t> ReadCarMetadata(const std::vector<uint8_t>& data) const;
  std::vector<CarMetadata_t> ReadHm2CarMetadata(const std::vector<uint8_t>& data) const;
  std::vector<CarMetadata_t> ReadDosCarMetadata(const std::vector<uint8_t>& data) const;
  std::vector<CarMetadata_t> ReadHm2DosCarMetadata(const std::vector<uint8_t>& data) const;

  // The 22 driver records of either Amiga file; empty below 220 bytes.
  std::vector<HmDriverData> ReadDriverData(const std::vector<uint8_t>& data) const;
  // The 22 drivers' names, found through the name addresses of their records; a name whose address
  // lies outside the file is empty, and a name stops at its NUL, the end of the file or 32
  // characters. Empty when "HM_Data" has 583 bytes or fewer, or "HM2_data" 659 or fewer.
  std::vector<std::string> ReadHm1DriverNames(const std::vector<uint8_t>& data) const;
  std::vector<std::string> ReadHm2DriverNames(const std::vector<uint8_t>& data) const;

  // The newspaper's auto-parts ads: 40 of "HM_Data" or 64 of "HM2_data" (secondGame). Empty when the
  // file is shorter than the first ad's place or any ad cannot be read.
  std::vector<PartMetadata_t> ReadPartClassifieds(const std::vector<uint8_t>& data, bool secondGame) const;

  // --- Car metadata tools (not used while the game runs) ---

  // A copy of the "HM_Data" image with the 25 cars' placement rows, click boxes, points and
  // classified ads replaced by the given records; the rest of the file is kept. Empty with the reason
  // in *error (when not null) on failure: a wrong record count, a file too short, an ads block that
  // cannot be followed, or a box or point value outside 0..255. Written back unchanged, what
  // ReadCarMetadata gave comes out byte for byte.
  std::vector<uint8_t> WriteCarMetadata(const std::vector<uint8_t>& data,
                                        const std::vector<CarMetadata_t>& cars, std::string* error) const;
  // ReadCarMetadata of a whole file; a file that cannot be opened or read is reported as a warning in
  // the library log and gives the empty result.
  std::vector<CarMetadata_t> LoadCarMetadataFile(const std::string& path) const;
  // The position 0..24 of a first-game body picture among the 25 cars, or -1.
  int IndexOfBodySprite(int bodySprite) const;

  // --- Colours ---

  // The converted words; with halfBright, followed by a half-bright copy of each.
  std::vector<HmLibColor> MakeAmigaPalette(const std::vector<uint16_t>& words, bool halfBright) const;

  // 32 opaque blacks with entries 1..9 from the ramp's shades, then the half-bright copies of the
  // first ramp.size() entries. The ramp has at least nine shades.
  std::vector<HmLibColor> MakePaintPalette(const std::vector<uint16_t>& ramp) const;

  // The 32 colour words of one lib.p picture; exePalettes is the second game's executable table.
  std::vector<uint16_t> GetPictureColors(int source, int pictureId, int game,
                                         const std::vector<std::vector<uint16_t>>& exePalettes) const;

  // width * height colours, row by row, with the paint rules; empty when the planar data is shorter
  // than the entry needs or the entry is not decodable. Indices outside the palette stay transparent.
  std::vector<HmLibColor> PlanarToColors(const std::vector<uint8_t>& planar,
                                         const std::vector<HmLibColor>& palette,
                                         const std::vector<HmLibColor>& paintPalette, int pictureId,
                                         const BitmapEntry_t& entry, int game) const;

  // --- Rebuild and picture exchange ---

  // Packs planar bytes in the form DecodeLibPRle reads with all-zero markers. Throws
  // std::runtime_error("Planar data size does not match bitmap dimensions.") on a size mismatch.
  std::vector<uint8_t> EncodeLibPRle(const BitmapEntry_t& entry, const std::vector<uint8_t>& planar) const;

  // A new library with the given pictures replaced by planar bytes (indices at or above the count are
  // ignored); other pictures keep their packed bytes. Throws std::runtime_error on an empty library,
  // a wrong replacement size or a packed picture above 65535 bytes.
  std::vector<uint8_t> RebuildLibP(const std::vector<uint8_t>& lib,
                                   const std::map<int, std::vector<uint8_t>>& replacements) const;

  // RGBA pixels to planar bytes through the first 2^depth palette entries (pixels with alpha below
  // 128 get index 0). Empty on failure, with the reason in *error when error is not null.
  std::vector<uint8_t> ColorsToPlanar(const std::vector<HmLibColor>& pixels,
                                      const std::vector<HmLibColor>& palette, std::string* error,
                                      const BitmapEntry_t& entry) const;

  // Writes a strip of 16x16 swatches, one per colour, as a PNG; errors go to stderr.
  void SavePalettePng(const std::vector<HmLibColor>& palette, const std::string& path) const;

  // The in-memory operations over a file's bytes; a file error goes to stderr and gives the empty
  // result. Exceptions of the in-memory operations pass through.
  LibPDirectory ReadLibPFile(const std::string& path) const;
  std::vector<uint8_t> ReadLibPPackedDataFromFile(const std::string& path, const BitmapEntry_t& entry,
                                                  int count) const;
  std::vector<uint8_t> DecodeLibPPictureFromFile(const std::string& path, int pictureIndex, int count,
                                                 const BitmapEntry_t& entry) const;
  // Reads the directory as ReadLibPFile does; the list itself is always empty.
  std::vector<std::vector<uint8_t>> ReadLibPPicturesFromFile(const std::string& path) const;
};
