/*
 * Checks how GameDataReader and the free helpers read DOS picture libraries. A library holds a
 * two-byte little-endian picture count, then a directory of 30-byte (first game) or 28-byte
 * (second game) entries, then packed data found through each entry's offset. Libraries come from
 * LibraryOf, which repeats one hand-set entry, or from BuildDosLib, which packs whole pictures so
 * decoding can be checked as a round trip. Data flows through ReadDosLibrary, ReadDosPackedData,
 * DecodeDosRle and the planar converters, with palettes giving the colours, and
 * DecodeDosLibPicture turns one index into RGBA pixels. Bad input must end in a std::runtime_error
 * with a fixed message, or in an empty or transparent result.
 */
#include "data/formats/dos_lib.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/formats/dos_asset_maps.h"
#include "data/formats/game_data_reader.h"
#include "support/pure/dos_lib_builder.h"
#include "support/pure/lib_p_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both are opaque (alpha 255), so they only match palette entries that are drawn.
const HmLibColor kBlack{0, 0, 0, 255};
const HmLibColor kWhite{255, 255, 255, 255};

// A library of `count` copies of the entry, followed by the data bytes.
Bytes LibraryOf(const DOSBitmapEntry_t& entry, int count, bool secondLayout, const Bytes& data) {
  // The count is written low byte first; bits above 16 are dropped.
  Bytes lib = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  for (int i = 0; i < count; ++i) AppendDosEntry(lib, entry, secondLayout);
  lib.insert(lib.end(), data.begin(), data.end());
  return lib;
}

TEST(DosLibrary, BothLayoutsReadTheirFieldsAndFindTheirData) {
  const GameDataReader reader;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "28-byte entries" : "30-byte entries");
    DOSBitmapEntry_t e = MakeDosEntry(320, 200, 1, second, {0x81, 0x82});
    // size and extra are only stored in the first layout, so the expectations below differ by
    // layout.
    e.size = 0x1234;
    e.extra = 9;
    e.offset = 3;
    e.sizePacked = 2;
    // The data region is {0,0,0,0xBC,0x5A}: offset 3 with sizePacked 2 selects its last two bytes.
    // The offset counts from dataStart, not from the start of the file.
    const Bytes lib = LibraryOf(e, 2, second, {0, 0, 0, 0xBC, 0x5A});
    const DosLibDirectory dir = reader.ReadDosLibrary(lib, second);
    ASSERT_EQ(dir.count, 2);
    ASSERT_EQ(dir.entries.size(), 2u);
    // Entry 1 is checked rather than entry 0, so a wrong entry stride would show.
    const DOSBitmapEntry_t& r = dir.entries[1];
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.paletteType, 1);
    EXPECT_EQ(r.rleMarkers[0], 0x81);
    EXPECT_EQ(r.rleMarkers[1], 0x82);
    EXPECT_EQ(r.offset, 3u);
    EXPECT_EQ(r.sizePacked, 2);
    EXPECT_EQ(r.secondGame, second);
    // Data starts after the directory: 2 + 2 * 30 = 62, or 2 + 2 * 28 = 58.
    EXPECT_EQ(r.dataStart, second ? 58u : 62u);
    // The second game's size is computed from its depth byte (four planes): 320 * 200 * 4 / 8 cut to
    // 16 bits; the first game's is stored, as is its extra byte.
    EXPECT_EQ(r.size, second ? static_cast<uint16_t>(32000) : 0x1234);
    EXPECT_EQ(r.extra, second ? 0 : 9);
    // The result must be exactly the slice at dataStart + 3, two bytes long.
    EXPECT_EQ(reader.ReadDosPackedData(lib, r, dir.count), (Bytes{0xBC, 0x5A}));
  }
  // The first game's entry 1 starts at byte 32.
  const Bytes lib = LibraryOf(MakeDosEntry(8, 1, 0, false), 2, false, {});
  // 2 + 30 = 32, and the width 8 given to MakeDosEntry is the byte found there.
  EXPECT_EQ(lib[32], 8);
}

TEST(DosLibrary, ShortDirectoriesAndMisplacedDataAreErrors) {
  const GameDataReader reader;
  const DOSBitmapEntry_t e = MakeDosEntry(8, 1, 0, false);
  Bytes lib = LibraryOf(e, 3, false, {});
  lib.resize(lib.size() - 1);
  // An empty vector has no count, one byte is half a count, and the third library is one byte
  // short of three entries. Each must throw rather than read past the vector.
  for (const Bytes& bad : {Bytes{}, Bytes{0x05}, lib}) {
    try {
      reader.ReadDosLibrary(bad, false);
      ADD_FAILURE() << "no error for " << bad.size() << " bytes";
    } catch (const std::runtime_error& err) {
      EXPECT_EQ(std::string(err.what()), "Read beyond vector bounds");
    }
  }
  // Packed bytes must lie wholly inside the file, even with an offset near 2^32.
  struct Case {
    uint32_t offset;
    uint16_t size;
    bool fits;
  };
  const Bytes data = {0xBC, 1, 2, 3};
  // With 4 data bytes, 0+4 and 3+1 end exactly at the end, and 3+2 ends one past it. Offset 5 with
  // size 0 is refused even though nothing would be read. 0xFFFFFFFF + 1 wraps to 0 in 32 bits, so
  // that case only fails if the check never lets the sum wrap.
  for (const Case& c : {Case{0, 4, true}, Case{3, 1, true}, Case{3, 2, false}, Case{5, 0, false},
                        Case{0xFFFFFFFF, 1, false}}) {
    DOSBitmapEntry_t entry = e;
    entry.offset = c.offset;
    entry.sizePacked = c.size;
    const Bytes one = LibraryOf(entry, 1, false, data);
    // ReadDosLibrary accepts every one of these entries; only ReadDosPackedData checks where the
    // data lies.
    const DOSBitmapEntry_t read = reader.ReadDosLibrary(one, false).entries[0];
    if (c.fits) {
      EXPECT_EQ(reader.ReadDosPackedData(one, read, 1).size(), c.size);
      continue;
    }
    try {
      reader.ReadDosPackedData(one, read, 1);
      ADD_FAILURE() << "offset " << c.offset << " size " << c.size << " read";
    } catch (const std::runtime_error& err) {
      EXPECT_EQ(std::string(err.what()), "Can't read DOS data because offset is larger than data size.");
    }
  }
}

TEST(DosLibrary, RunLengthDecoding) {
  const GameDataReader reader;
  struct Case {
    const char* name;
    DOSBitmapEntry_t entry;
    Bytes packed;
    Bytes expected;  // the whole output
  };
  // Output size is width / 8 bytes a row per plane, times height, times the planes: 8x1 with four
  // planes gives 4 bytes.
  const DOSBitmapEntry_t first = MakeDosEntry(8, 1, 0, false);  // 4 bytes of planes
  const DOSBitmapEntry_t firstMarked = MakeDosEntry(8, 1, 0, false, {0x11, 0x22, 0});
  const DOSBitmapEntry_t secondMarked = MakeDosEntry(8, 1, 0, true, {0x11, 0x22, 0});
  const DOSBitmapEntry_t wide = MakeDosEntry(16, 1, 0, false, {0x81, 0, 0x83});  // list ends at index 1
  const DOSBitmapEntry_t onePlane = MakeDosEntry(8, 2, 2, false);                // 2 bytes
  // Without 0xBC first nothing is produced. In the first game, 00 n and FF n give n+1 copies.
  // Short output is zero-filled to full size, but a run begun before the end is not cut (6 bytes
  // for 4), and literals stop once the output is full (0x77 is dropped). A marker at index k of
  // rleMarkers, searched up to the first zero entry, emits run-table row k. In the second game, 00
  // 00 and FF 00 emit the first and second marker bytes themselves.
  const std::vector<Case> cases = {
      {"three zeros and the fill", first, {0xBC, 0x00, 0x02}, {0, 0, 0, 0}},
      {"literals", first, {0xBC, 0x12, 0x34}, {0x12, 0x34, 0, 0}},
      {"runs are appended whole", first, {0xBC, 0xFF, 0x05}, Bytes(6, 0xFF)},
      {"a last 0x00 ends the data", first, {0xBC, 0x7E, 0x00}, {0x7E, 0, 0, 0}},
      {"no signature", first, {0xBD, 0x00, 0x02}, {}},
      {"nothing at all", first, {}, {}},
      {"just the signature", first, {0xBC}, {0, 0, 0, 0}},
      {"markers stand for run table rows", firstMarked, {0xBC, 0x22, 0x11, 0x7E}, {0xFF, 0x00, 0x7E, 0}},
      {"second game: 00 00 is the first marker", secondMarked, {0xBC, 0x00, 0x00}, {0x11, 0, 0, 0}},
      {"second game: FF 00 is the second marker", secondMarked, {0xBC, 0xFF, 0x00}, {0x22, 0, 0, 0}},
      {"first game: 00 00 is one zero", firstMarked, {0xBC, 0x00, 0x00, 0x33}, {0x00, 0x33, 0, 0}},
      {"first game: FF 00 is one 0xFF", firstMarked, {0xBC, 0xFF, 0x00, 0x33}, {0xFF, 0x33, 0, 0}},
      {"markers after a zero do not count", wide, {0xBC, 0x83, 0x81}, Bytes{0x83, 0x00, 0, 0, 0, 0, 0, 0}},
      {"one plane for palette type 2", onePlane, {0xBC, 0x55, 0x66, 0x77}, {0x55, 0x66}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader.DecodeDosRle(c.entry, c.packed), c.expected) << c.name;
  }
  // Markers 14 and 15 of the run table are eight 0xFF and eight 0x00 bytes.
  DOSBitmapEntry_t all = MakeDosEntry(64, 1, 0, false);
  // 0xE0..0xEF fill all sixteen slots with no zero entry to end the list, so 0xEE is index 14 and
  // 0xEF index 15.
  for (int i = 0; i < 16; ++i) all.rleMarkers[i] = static_cast<uint8_t>(0xE0 + i);
  Bytes eight = Bytes(8, 0xFF);
  eight.resize(32, 0);
  // 64x1 gives 8 bytes a plane, 32 in all; the two rows give 16 bytes and the rest is zero-filled.
  EXPECT_EQ(reader.DecodeDosRle(all, {0xBC, 0xEE, 0xEF}), eight);
  // An entry claiming more pixels than any DOS picture is refused before anything is allocated.
  EXPECT_TRUE(reader.DecodeDosRle(MakeDosEntry(65528, 65535, 0, false), {0xBC, 0x00, 0xFF}).empty());
}

TEST(DosLibrary, Palettes) {
  const GameDataReader reader;
  // Palette type 0 has sixteen entries with white at index 4; type 2's first two are white then
  // black.
  const std::vector<HmLibColor> plain = reader.MakeDosPalette(0);
  ASSERT_EQ(plain.size(), 16u);
  EXPECT_EQ(plain[0], kBlack);
  EXPECT_EQ(plain[4], kWhite);
  EXPECT_EQ(plain[11], (HmLibColor{255, 85, 85, 255}));
  EXPECT_EQ(reader.MakeDosPalette(1)[0], (HmLibColor{255, 0, 0, 255}));
  const std::vector<HmLibColor> one = reader.MakeDosPalette(2);
  EXPECT_EQ(one[0], kWhite);
  EXPECT_EQ(one[1], kBlack);

  // Each shade is a 12-bit 0xRGB value, and each nibble times 16 gives a channel: 0x222 gives
  // 32,32,32 and 0xF80 gives 240,128,0. The third argument's slot receives ramp[2] and the
  // fourth's ramp[6], as slots 7, 12 and 6 show.
  const std::vector<uint16_t> ramp = {0x000, 0x111, 0x222, 0x333, 0x444, 0x555, 0xF80};
  const std::vector<HmLibColor> painted = reader.MakeDosPaintPalette(0, ramp, 7, 6);
  EXPECT_EQ(painted[7], (HmLibColor{32, 32, 32, 255}));
  EXPECT_EQ(painted[6], (HmLibColor{240, 128, 0, 255}));
  EXPECT_EQ(reader.MakeDosPaintPalette(0, ramp, 12, 3)[12], (HmLibColor{32, 32, 32, 255}));
  // Fewer than seven shades change nothing; slots outside the palette are left alone.
  EXPECT_EQ(reader.MakeDosPaintPalette(0, std::vector<uint16_t>(ramp.begin(), ramp.end() - 1), 7, 6), plain);
  EXPECT_EQ(reader.MakeDosPaintPalette(0, ramp, -1, 16), plain);

  // Each given EGA value picks one colour; slots past the list stay black.
  const std::vector<HmLibColor> ega = MakeEgaPalette({0, 1, 2, 0x1C});
  ASSERT_EQ(ega.size(), 16u);
  EXPECT_EQ(ega[0], kBlack);
  EXPECT_EQ(ega[1], (HmLibColor{0, 0, 170, 255}));
  EXPECT_EQ(ega[2], (HmLibColor{0, 170, 0, 255}));
  EXPECT_EQ(ega[3], (HmLibColor{255, 85, 85, 255}));  // 0x1C & 15 = 12, light red
  for (size_t i = 4; i < 16; ++i) EXPECT_EQ(ega[i], kBlack) << i;
}

TEST(DosLibrary, PicturesComeBackInTheirColoursWithTheirTransparency) {
  const GameDataReader reader;
  const std::vector<HmLibColor> palette = reader.MakeDosPalette(0);
  // Every colour index in a 16x3 picture, in both layouts.
  std::vector<uint8_t> indices(48);
  // 7 and 16 share no factor, so indices 0..15 each appear three times in the 48 pixels.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 7) % 16);
  for (bool second : {false, true}) {
    for (int type : {0, 1}) {
      SCOPED_TRACE(std::to_string(second) + " type " + std::to_string(type));
      const Bytes lib = BuildDosLib({MakeDosPicture(indices, 16, 3, type)}, second);
      const DosLibDirectory dir = reader.ReadDosLibrary(lib, second);
      const DecodedDosPicture picture = DecodeDosLibPicture(lib, dir, 0, palette);
      ASSERT_EQ(picture.width, 16);
      ASSERT_EQ(picture.height, 3);
      ASSERT_EQ(picture.pixels.size(), 48u);
      for (size_t i = 0; i < indices.size(); ++i) {
        HmLibColor want = palette[indices[i]];
        // Palette type 1 leaves its colour 0 clear; every other pixel is drawn, black too.
        if (type == 1 && indices[i] == 0) want.a = 0;
        EXPECT_EQ(picture.pixels[i], want) << i;
      }
      // DecodeDosPicture takes the index (0) and the directory count (1). Turning its planar bytes
      // back into the same indices shows packing and unpacking match.
      EXPECT_EQ(DosPlanarToIndices(reader.DecodeDosPicture(lib, dir.entries[0], 0, 1), dir.entries[0]),
                indices);
    }
  }
  // A one-plane picture of width 8 needs one byte a row: 0x80 is one pixel of colour 1 (black).
  const Bytes onePlane = BuildDosLib({DosLibPicture{8, 2, 2, {0x80, 0x01}}}, false);
  const DecodedDosPicture mono =
      DecodeDosLibPicture(onePlane, reader.ReadDosLibrary(onePlane, false), 0, reader.MakeDosPalette(2));
  // Bit 7 is the leftmost pixel: 0x80 sets pixel 0 (colour 1, black) and 0x01 in row 1 sets pixel
  // 8 + 7 = 15. Unset pixels take colour 0, white.
  EXPECT_EQ(mono.pixels[0], kBlack);
  EXPECT_EQ(mono.pixels[1], kWhite);
  EXPECT_EQ(mono.pixels[15], kBlack);
}

TEST(DosLibrary, PicturesThatCannotBeDecoded) {
  const GameDataReader reader;
  const std::vector<HmLibColor> palette = reader.MakeDosPalette(0);
  // Without its signature a picture has no pixel data: it is wholly transparent, never read past.
  DOSBitmapEntry_t e = MakeDosEntry(16, 2, 0, false);
  // The three packed bytes begin with 0xBD, not the 0xBC signature.
  e.sizePacked = 3;
  const Bytes unsigned_ = LibraryOf(e, 1, false, {0xBD, 0x12, 0x34});
  const DecodedDosPicture blank =
      DecodeDosLibPicture(unsigned_, reader.ReadDosLibrary(unsigned_, false), 0, palette);
  // The picture still has its full 16 x 2 pixels.
  ASSERT_EQ(blank.pixels.size(), 32u);
  for (const HmLibColor& c : blank.pixels) EXPECT_EQ(c.a, 0);

  // A short palette leaves the pixels it lacks transparent before the picture makes them drawn.
  EXPECT_EQ(reader.DosPlanarToColors(Bytes(16, 0xFF), {kWhite}, e)[0], HmLibColor{});
  // Short planar data reads as zero bits.
  EXPECT_EQ(reader.DosPlanarToColors(Bytes(1, 0x80), palette, e)[0], palette[1]);
  EXPECT_EQ(reader.DosPlanarToColors(Bytes(1, 0x80), palette, e)[1], palette[0]);
  // 16x2 needs 2 bytes a row, times 2 rows, times 4 planes: 16 bytes. With 15 the index converter
  // gives nothing, where DosPlanarToColors pads with zero bits.
  EXPECT_TRUE(DosPlanarToIndices(Bytes(15, 0), e).empty());

  struct Case {
    const char* name;
    DOSBitmapEntry_t entry;
    int index;
    const char* error;
  };
  // huge is refused for its pixel count with its size in the message; outside points 100 bytes
  // into data only 3 bytes long.
  DOSBitmapEntry_t huge = MakeDosEntry(4096, 4096, 0, false);
  DOSBitmapEntry_t outside = e;
  outside.offset = 100;
  for (const Case& c :
       {Case{"index", e, 1, "DOS picture 1 is not in the library"},
        Case{"negative index", e, -1, "DOS picture -1 is not in the library"},
        Case{"size", huge, 0, "DOS picture 0 claims 4096x4096 pixels"},
        Case{"offset", outside, 0, "Can't read DOS data because offset is larger than data size."}}) {
    // Every library has a signature and two data bytes, so only the listed fault can raise the
    // error.
    const Bytes lib = LibraryOf(c.entry, 1, false, {0xBC, 0, 0});
    try {
      DecodeDosLibPicture(lib, reader.ReadDosLibrary(lib, false), c.index, palette);
      ADD_FAILURE() << c.name;
    } catch (const std::runtime_error& err) {
      EXPECT_EQ(std::string(err.what()), c.error) << c.name;
    }
  }
}

TEST(DosLibrary, MasksFollowTheFirstPlane) {
  const DOSBitmapEntry_t e = MakeDosEntry(8, 2, 0, false);
  // First plane: row 0 0xF0, row 1 missing.
  const std::vector<bool> mask = DosPlanarToMask(Bytes{0xF0}, e);
  ASSERT_EQ(mask.size(), 16u);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(mask[static_cast<size_t>(x)], x >= 4) << x;
  for (size_t i = 8; i < 16; ++i) EXPECT_FALSE(mask[i]) << i;
}

TEST(DosLibrary, PictureIdMaps) {
  struct Case {
    int (*map)(int);
    int id;
    int dos;
  };
  // -1 means the id has no DOS picture, negative ids included; ids 45 and 46 share one picture.
  const Case cases[] = {
      {MapHm1AssetToDos, 0, 1072},      {MapHm1AssetToDos, 5, 1021},    {MapHm1AssetToDos, 296, 4},
      {MapHm1AssetToDos, 342, 1194},    {MapHm1AssetToDos, 345, 1197},  {MapHm1AssetToDos, 347, 1199},
      {MapHm1AssetToDos, 348, 1202},    {MapHm1AssetToDos, 362, 1216},  {MapHm1AssetToDos, 363, -1},
      {MapHm1AssetToDos, 364, 1244},    {MapHm1AssetToDos, 365, 1032},  {MapHm1AssetToDos, 3, -1},
      {MapHm1AssetToDos, -1, -1},       {MapHm2AssetToDos, 32, 1007},   {MapHm2AssetToDos, 45, 2003},
      {MapHm2AssetToDos, 46, 2003},     {MapHm2AssetToDos, 159, 1161},  {MapHm2AssetToDos, 178, 1180},
      {MapHm2AssetToDos, 179, 1152},    {MapHm2AssetToDos, 180, 1182},  {MapHm2AssetToDos, 181, -1},
      {MapHm2AssetToDos, 297, 1207},    {MapHm2AssetToDos, 0, -1},      {MapHm1AssetToHm2Dos, 296, 1209},
      {MapHm1AssetToHm2Dos, 320, 1144}, {MapHm1AssetToHm2Dos, 345, -1}, {MapHm1AssetToHm2Dos, 5, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map(c.id), c.dos) << c.id;
}

// Damaged and random libraries through every reader: an error or a result, never a read outside.
TEST(DosLibrary, DamagedAndRandomLibraries) {
  const GameDataReader reader;
  const std::vector<HmLibColor> palette = reader.MakeDosPalette(0);
  std::vector<uint8_t> indices(64);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 16);
  // The fixed seed makes every damaged library repeat from run to run.
  std::mt19937 rng(2024);
  for (bool second : {false, true}) {
    const Bytes lib = BuildDosLib({MakeDosPicture(indices, 16, 4, 0), MakeDosPicture(indices, 8, 8, 1),
                                   MakeDosPicture(indices, 32, 2, 2)},
                                  second);
    // Byte offset just past the count and the three directory entries.
    const size_t dirEnd = 2 + 3 * (second ? kDosLibEntrySizeSecond : kDosLibEntrySizeFirst);
    for (int round = 0; round < 250; ++round) {
      Bytes bad = lib;
      // Every fiftieth round cuts the library to a random length. The others overwrite 1 to 5
      // bytes: anywhere on every third round, otherwise only in the count and directory.
      if (round % 50 == 49) {
        bad.resize(rng() % lib.size());
      } else {
        for (int f = 0; f <= round % 5; ++f)
          bad[rng() % (round % 3 == 0 ? bad.size() : dirEnd)] = static_cast<uint8_t>(rng());
      }
      DosLibDirectory dir;
      try {
        // A library whose directory cannot be read is skipped.
        dir = reader.ReadDosLibrary(bad, second);
      } catch (const std::runtime_error&) {
        continue;
      }
      for (int i = 0; i < static_cast<int>(dir.entries.size()); ++i) {
        try {
          const DecodedDosPicture p = DecodeDosLibPicture(bad, dir, i, palette);
          // A picture that decodes always has exactly width times height pixels.
          EXPECT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
          const Bytes planar =
              reader.DecodeDosPicture(bad, dir.entries[static_cast<size_t>(i)], i, dir.count);
          // These results are thrown away; the calls only have to stay inside the bytes.
          DosPlanarToIndices(planar, dir.entries[static_cast<size_t>(i)]);
          DosPlanarToMask(planar, dir.entries[static_cast<size_t>(i)]);
        } catch (const std::runtime_error&) {
        }
      }
    }
  }
}

}  // namespace
