/*
 * Checks that library pictures and game mouse pointers decode into DecodedPicture values. A
 * synthetic library of 340 pictures is built and read back into its directory, so the bytes and
 * table passed to DecodeLibPicture agree. The tests check size, kind, grid and opacity flags, and
 * colours from the built-in Amiga table or a paint palette. Damaged input must throw. Pointer
 * images are decoded from synthetic Amiga executables of both games.
 */
#include "data/formats/decoded_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/formats/game_data_reader.h"
#include "data/formats/pointer_image.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/lib_p_builder.h"

namespace {

// A first-game library long enough to hold its animated strips and opaque pictures: picture 5 is
// 16x8 in five planes, every other one 8x2 in one plane.
struct SmallLibrary {
  SmallLibrary() {
    std::vector<LibPPicture> pictures(340, MakePatternPicture(8, 2, 1, 0));
    pictures[5] = MakePatternPicture(16, 8, 5, 3);
    bytes = BuildLibP(pictures);
    // The directory is read from the same bytes by the reader, so its entries point at the built
    // pictures.
    table = GameDataReader().ReadLibP(bytes);
  }
  std::vector<uint8_t> bytes;
  LibPDirectory table;
};

TEST(DecodeLibPicture, GivesThePicturesColoursSizeAndKind) {
  const SmallLibrary lib;
  const DecodedPicture page = DecodeLibPicture(lib.bytes, lib.table, 5, 1, 0, {}, {});
  EXPECT_EQ(page.width, 16);
  EXPECT_EQ(page.height, 8);
  EXPECT_EQ(page.kind, 0);
  EXPECT_FALSE(page.blackOpaque);
  EXPECT_EQ(page.gridRows, 0);
  // The first game's pictures 5..10 use its first colour table.
  const std::vector<uint16_t> colors = BuiltInAmigaColorTable(1);
  const std::vector<uint8_t> indices = PatternIndices(16, 8, 5, 3);
  // Each palette index becomes one pixel: 16 by 8 gives 128.
  ASSERT_EQ(page.pixels.size(), indices.size());
  for (size_t i = 0; i < indices.size(); ++i)
    ASSERT_EQ(page.pixels[i], AmigaColorToLibColor(colors[indices[i]])) << i;

  // A paint palette takes indices 1..9.
  const std::vector<uint16_t> ramp = {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800, 0x900};
  const DecodedPicture painted =
      DecodeLibPicture(lib.bytes, lib.table, 5, 1, 0, {}, GameDataReader().MakePaintPalette(ramp));
  // Indices 1 to 9 come from the ramp and all others from the built-in table; index 3, for
  // example, becomes ramp[2] = 0x300.
  for (size_t i = 0; i < indices.size(); ++i) {
    const int n = indices[i];
    ASSERT_EQ(painted.pixels[i], AmigaColorToLibColor(n >= 1 && n <= 9 ? ramp[n - 1] : colors[n])) << i;
  }

  struct Case {
    int id;
    int kind;
    bool blackOpaque;
    int rows;
    int columns;
  };
  // Pictures 280 and 315 decode as kind 2 grids of different widths, 334 as kind 1, and 11 as kind
  // 0 but with black opaque. Each is an 8 by 2 picture, so it has 16 pixels.
  for (const Case& c : {Case{280, 2, false, 2, 4}, Case{315, 2, false, 2, 5}, Case{334, 1, true, 0, 0},
                        Case{11, 0, true, 0, 0}}) {
    SCOPED_TRACE(c.id);
    const DecodedPicture p = DecodeLibPicture(lib.bytes, lib.table, c.id, 1, 0, {}, {});
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.blackOpaque, c.blackOpaque);
    EXPECT_EQ(p.gridRows, c.rows);
    EXPECT_EQ(p.gridColumns, c.columns);
    EXPECT_EQ(p.pixels.size(), 16u);
  }
}

TEST(DecodeLibPicture, DamagedInputThrows) {
  const SmallLibrary lib;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    LibPDirectory table;
    int index;
    std::string what;
  };
  LibPDirectory flat = lib.table;
  // With zero planes picture 5 has nothing to decode.
  flat.entries[5].depth = 0;
  std::vector<uint8_t> cut = lib.bytes;
  // Only the two leading bytes and the entry table remain, so picture 5's data offset lies past
  // the end.
  cut.resize(2 + kLibPEntrySize * lib.table.entries.size());
  const std::vector<Case> cases = {
      {"index below", lib.bytes, lib.table, -1, "picture -1 is not in the library"},
      {"index past the end", lib.bytes, lib.table, 340, "picture 340 is not in the library"},
      {"no planes", lib.bytes, flat, 5, "picture data does not decode"},
      {"data cut off", cut, lib.table, 5, "Can't read data because offset is larger than data size."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Any call that returns normally fails the case, and the thrown message must match exactly.
    try {
      DecodeLibPicture(c.bytes, c.table, c.index, 1, 0, {}, {});
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.what);
    }
  }
}

TEST(DecodeGamePointer, EachGamesPointersFromItsExecutable) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    AmigaExeBuilder b(game);
    std::vector<std::pair<uint16_t, uint16_t>> rows(12, {0, 0});
    // Bit 0x8000 of the first word of row 0 marks only the top-left pixel, in table entry 1.
    rows[0] = {0x8000, 0x0000};
    b.SetPointerImage(1, rows);
    const std::vector<uint8_t> exe = b.Build();
    for (int pointer = 0; pointer < kPointerImageCount; ++pointer) {
      // The second game's pointer 2 is table entry 1.
      const int entry = game == 1 && pointer == 2 ? 1 : pointer;
      const PointerImageEntry& e = PointerImageTable[entry];
      const DecodedPicture p = DecodeGamePointer(exe, game, pointer);
      EXPECT_EQ(p.width, e.width) << pointer;
      EXPECT_EQ(p.height, e.height) << pointer;
      ASSERT_EQ(p.pixels.size(), size_t(e.width) * size_t(e.height)) << pointer;
      // Only the entry given a row has its first pixel set, in its first colour. Every other pixel
      // decodes to the empty colour.
      EXPECT_EQ(p.pixels[0], entry == 1 ? AmigaColorToLibColor(e.colors[0]) : HmLibColor{}) << pointer;
      EXPECT_EQ(p.pixels[1], HmLibColor{}) << pointer;
    }
    // Pointer numbers outside 0..kPointerImageCount-1, and an executable cut to 31500 bytes, give
    // an empty picture instead of throwing.
    EXPECT_TRUE(DecodeGamePointer(exe, game, kPointerImageCount).pixels.empty());
    EXPECT_TRUE(DecodeGamePointer(exe, game, -1).pixels.empty());
    const std::vector<uint8_t> shortExe(exe.begin(), exe.begin() + 31500);
    EXPECT_TRUE(DecodeGamePointer(shortExe, game, 5).pixels.empty());
  }
}

}  // namespace
