/*
 * Tests GameDataReader on Amiga LIB P picture libraries. Each library is a big-endian 16-bit
 * count, count directory entries of 28 bytes, then packed data addressed by each entry's offset
 * from the end of the directory. ReadLibP reads the directory and ReadLibPPackedData one entry's
 * bytes. DecodeLibPRle expands those bytes into bitplanes, using a shared RLE table and the
 * entry's markers, and PlanarToIndices turns the planes into pixel indices. A round trip through
 * BuildLibP checks the chain, and the fixed per-picture attribute tables are checked too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/formats/game_data_reader.h"
#include "data/formats/lib_p_writer.h"
#include "support/pure/lib_p_builder.h"

namespace {

std::vector<uint8_t> Repeat(size_t n, uint8_t v) {
  return std::vector<uint8_t>(n, v);
}

std::vector<uint8_t> Concat(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(LibPDirectory, PackedDataStartsAfterTheDirectory) {
  GameDataReader reader;
  // Count 0: the picture data starts right after the count.
  const std::vector<uint8_t> empty = {0x00, 0x00, 0xAA, 0xBB};
  const LibPDirectory none = reader.ReadLibP(empty);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.entries.empty());
  // An entry 8 pixels wide, 1 high, depth 1, whose 2 packed bytes sit at offset 0.
  BitmapEntry_t e = MakeBitmapEntry(8, 1, 1);
  e.sizePacked = 2;
  EXPECT_EQ(reader.ReadLibPPackedData(empty, e, 0), (std::vector<uint8_t>{0xAA, 0xBB}));

  // Count 3 with offset 0 reads from byte 2 + 3 * 28 = 86.
  std::vector<uint8_t> lib;
  AppendU16BE(lib, 3);
  for (int i = 0; i < 3; ++i) AppendBitmapEntry(lib, e);
  lib.push_back(0x5A);
  lib.push_back(0xA5);
  ASSERT_EQ(lib.size(), 88u);
  const LibPDirectory three = reader.ReadLibP(lib);
  ASSERT_EQ(three.entries.size(), 3u);
  // Entry 2's offset of 0 still leads to byte 86, just past the directory.
  EXPECT_EQ(reader.ReadLibPPackedData(lib, three.entries[2], three.count),
            (std::vector<uint8_t>{0x5A, 0xA5}));
}

TEST(LibPDirectory, FieldsAndErrors) {
  GameDataReader reader;
  BitmapEntry_t e = MakeBitmapEntry(320, 200, 5, {0x81, 0x82});
  e.unknown1 = 7;
  e.offset = 0x01020304;
  e.sizePacked = 0xBEEF;
  std::vector<uint8_t> lib;
  AppendU16BE(lib, 1);
  AppendBitmapEntry(lib, e);
  const LibPDirectory dir = reader.ReadLibP(lib);
  ASSERT_EQ(dir.entries.size(), 1u);
  const BitmapEntry_t& r = dir.entries[0];
  EXPECT_EQ(static_cast<int>(r.width), 320);
  EXPECT_EQ(static_cast<int>(r.height), 200);
  EXPECT_EQ(static_cast<int>(r.depth), 5);
  EXPECT_EQ(static_cast<int>(r.unknown1), 7);
  EXPECT_EQ(static_cast<int>(r.rleMarkers[1]), 0x82);
  EXPECT_EQ(static_cast<uint32_t>(r.offset), 0x01020304u);
  EXPECT_EQ(static_cast<int>(r.sizePacked), 0xBEEF);

  // Every cut inside the directory fails the same way.
  for (size_t cut = 0; cut < lib.size(); ++cut) {
    const std::vector<uint8_t> prefix(lib.begin(), lib.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      reader.ReadLibP(prefix);
      ADD_FAILURE() << "cut " << cut;
    } catch (const std::runtime_error& err) {
      EXPECT_STREQ(err.what(), "Read beyond vector bounds") << cut;
    }
  }

  // The entry's packed bytes reach past the file, or its offset does.
  for (uint32_t offset : {0u, 0xFFFFFFFFu}) {
    BitmapEntry_t bad = r;
    bad.offset = offset;
    try {
      reader.ReadLibPPackedData(lib, bad, dir.count);
      ADD_FAILURE() << offset;
    } catch (const std::runtime_error& err) {
      EXPECT_STREQ(err.what(), "Can't read data because offset is larger than data size.");
    }
  }
}

struct RleCase {
  const char* name;
  BitmapEntry_t entry;
  std::vector<uint8_t> packed;
  std::vector<uint8_t> expected;
};

TEST(LibPRle, DecodesRunsMarkersAndLiterals) {
  // Output is width / 8 × height × depth bytes, zero-filled when the data ends early. 0x00 n and
  // 0xFF n give runs of n + 1, a byte equal to the entry's i-th marker emits row i of the table,
  // and other bytes are literals.
  const RleCase cases[] = {
      {"zero run of four",
       MakeBitmapEntry(64, 1, 1),
       {0x41, 0x00, 0x03, 0x42},
       Concat({{0x41}, Repeat(4, 0), {0x42}, Repeat(2, 0)})},
      {"longest 0xFF run", MakeBitmapEntry(2048, 1, 1), {0xFF, 0xFF}, Repeat(256, 0xFF)},
      {"lone zero ends the data", MakeBitmapEntry(32, 1, 1), {0x41, 0x00}, {0x41, 0, 0, 0}},
      {"marker row 1 and a literal",
       MakeBitmapEntry(32, 1, 1, {0x81, 0x82}),
       {0x82, 0x83},
       {0xFF, 0x83, 0, 0}},
      {"markers win over 0xFF", MakeBitmapEntry(32, 1, 1, {0xFF}), {0xFF, 0x41}, {0x00, 0x41, 0, 0}},
      {"marker list ends at a zero",
       MakeBitmapEntry(32, 1, 1, {0x81, 0x00, 0x82}),
       {0x82, 0x81},
       {0x82, 0x00, 0, 0}},
      {"marker row 14",
       MakeBitmapEntry(80, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
       {15},
       Concat({Repeat(9, 0x00), {0}})},
      {"stops at the limit", MakeBitmapEntry(16, 1, 1), {0x41, 0x42, 0x43}, {0x41, 0x42}},
      {"a run is kept whole past the limit", MakeBitmapEntry(8, 1, 1), {0x00, 0x05}, Repeat(6, 0)},
      {"empty data is all zeros", MakeBitmapEntry(16, 2, 2), {}, Repeat(8, 0)},
  };
  GameDataReader reader;
  for (const RleCase& c : cases)
    EXPECT_EQ(reader.DecodeLibPRle(LibPRleTable(), c.entry, c.packed), c.expected) << c.name;
}

TEST(LibPRle, RefusesBadTablesAndImpossibleEntries) {
  GameDataReader reader;
  // A table one row short is refused, with a message on stdout and an empty result.
  std::vector<RleRow> shortTable(LibPRleTable().begin(), LibPRleTable().end() - 1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(reader.DecodeLibPRle(shortTable, MakeBitmapEntry(8, 1, 1), {0x41}).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No valid RLE table!\n");

  // Entries no file could back: never allocated.
  for (const BitmapEntry_t& e : {MakeBitmapEntry(8, 1, 0), MakeBitmapEntry(8, 1, 9),
                                 MakeBitmapEntry(65535, 65535, 8), MakeBitmapEntry(65528, 1024, 1)}) {
    EXPECT_TRUE(reader.DecodeLibPRle(LibPRleTable(), e, {0x00, 0xFF}).empty());
    EXPECT_TRUE(reader.PlanarToIndices(std::vector<uint8_t>(16), e).empty());
  }
}

TEST(LibPPlanar, BitplanesToIndices) {
  GameDataReader reader;
  // Each 16-pixel row takes 2 bytes per plane. 0x80 sets pixel 0 in both planes, so its index is
  // 3.
  const std::vector<uint8_t> idx =
      reader.PlanarToIndices({0x80, 0x00, 0x80, 0x00}, MakeBitmapEntry(16, 1, 2));
  ASSERT_EQ(idx.size(), 16u);
  EXPECT_EQ(idx[0], 3);
  for (size_t i = 1; i < idx.size(); ++i) EXPECT_EQ(idx[i], 0) << i;

  // Planar data shorter than the entry claims gives nothing.
  EXPECT_TRUE(reader.PlanarToIndices({0x80, 0x00, 0x80}, MakeBitmapEntry(16, 1, 2)).empty());
  // A width that is not a multiple of 8 reads only bytes it has.
  EXPECT_EQ(reader.PlanarToIndices({0xA0}, MakeBitmapEntry(3, 3, 1)).size(), 9u);
}

TEST(LibPAttributes, FixedPictureTables) {
  GameDataReader r;
  struct Case {
    int source, id, game, kind;
    bool opaque;
    std::pair<int, int> layout;
  };
  // Each case gives source, id and game with the expected kind, opaqueness and animation layout.
  // The same id can differ by source or game; for example, 280 is kind 2 only for source 1 in game
  // 0.
  const Case cases[] = {
      {1, 280, 0, 2, false, {2, 4}}, {1, 315, 0, 2, false, {2, 5}}, {1, 374, 0, 2, false, {2, 5}},
      {1, 337, 0, 2, false, {1, 4}}, {1, 335, 0, 2, false, {0, 0}}, {1, 334, 0, 1, true, {0, 0}},
      {1, 341, 0, 1, true, {0, 0}},  {1, 11, 0, 0, true, {0, 0}},   {1, 273, 0, 0, true, {0, 0}},
      {1, 279, 0, 0, false, {0, 0}}, {0, 280, 0, 0, false, {0, 0}}, {0, 11, 0, 0, false, {0, 0}},
      {1, 135, 1, 2, false, {1, 4}}, {0, 137, 1, 2, false, {1, 4}}, {0, 141, 1, 2, false, {0, 0}},
      {1, 143, 1, 1, false, {0, 0}}, {1, 72, 1, 0, true, {0, 0}},   {0, 72, 1, 0, false, {0, 0}},
      {1, 280, 1, 0, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << " id " << c.id << " game " << c.game);
    EXPECT_EQ(r.GetAssetKind(c.source, c.id, c.game), c.kind);
    EXPECT_EQ(r.IsOpaquePicture(c.source, c.id, c.game), c.opaque);
    EXPECT_EQ(r.GetAnimationLayout(c.source, c.id, c.game), c.layout);
  }
}

TEST(LibPRoundTrip, WrittenPicturesDecodePixelForPixel) {
  const struct { int w, h, d; } shapes[] = {{8, 1, 1}, {16, 5, 2}, {40, 12, 5}, {320, 40, 5}, {24, 3, 8}};
  std::vector<LibPPicture> pictures;
  for (size_t i = 0; i < std::size(shapes); ++i)
    pictures.push_back(MakePatternPicture(shapes[i].w, shapes[i].h, shapes[i].d, static_cast<int>(i)));
  const std::vector<uint8_t> lib = BuildLibP(pictures);

  GameDataReader reader;
  const LibPDirectory dir = reader.ReadLibP(lib);
  ASSERT_EQ(dir.count, static_cast<int>(std::size(shapes)));
  for (size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(i);
    const BitmapEntry_t& e = dir.entries[i];
    const std::vector<uint8_t> planar = reader.DecodeLibPPicture(lib, static_cast<int>(i), dir.count, e);
    // Decoded planes must equal what was written, and their indices the builder's pattern.
    EXPECT_EQ(planar, pictures[i].planar);
    EXPECT_EQ(reader.PlanarToIndices(planar, e),
              PatternIndices(shapes[i].w, shapes[i].h, shapes[i].d, static_cast<int>(i)));
  }
}

}  // namespace
