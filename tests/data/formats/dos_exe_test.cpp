/*
 * Checks the readers for DOS executable data. They cover byte blocks addressed by segment and
 * offset past the MZ header paragraphs, the second game's shapes and grids from a shape file plus
 * index, and the first game's shapes stored in the executable image. The font block and EXEPACK
 * unpacking are checked too. Builders from the test support code write each input. A seeded
 * random-damage loop then checks that no damaged input gives more entries than the intact data.
 */
#include "data/formats/dos_exe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/formats/dos_exe_font.h"
#include "data/formats/exepack.h"
#include "support/pure/dos_exe_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An MZ-like image: header paragraphs at bytes 8 and 9, then `size` bytes counting up.
Bytes Image(uint16_t paragraphs, size_t size) {
  // Each byte holds its own offset modulo 256, so a block's contents show where it was read from.
  Bytes image(size);
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i);
  // A header count is stored only when the image reaches byte 9; a nine-byte image has none.
  if (size > 9) {
    image[8] = static_cast<uint8_t>(paragraphs);
    image[9] = static_cast<uint8_t>(paragraphs >> 8);
  }
  return image;
}

TEST(DosExe, BlocksBySegmentAndOffset) {
  struct Case {
    const char* name;
    Bytes image;
    int segment;
    int offset;
    size_t length;
    long first;  // file offset of the block's first byte; -1 for an empty result
  };
  // In the header case, 32 paragraphs are 512 bytes, segment 1 adds 16 and offset 6 adds 6, so the
  // block starts at byte 534.
  const Case cases[] = {
      {"the whole image", Image(0, 10), 0, 0, 10, 0},
      {"one byte too many", Image(0, 10), 0, 0, 11, -1},
      {"nine bytes are too few for a header", Image(0, 9), 0, 0, 1, -1},
      {"header paragraphs count", Image(32, 600), 1, 6, 4, 534},
      // Read as signed, segment -1 and offset 16 would be byte 0.
      {"the segment is unsigned", Image(0, 100), -1, 16, 1, -1},
      {"a segment past the end", Image(0xFFFF, 100), 0xFFFF, 0, 1, -1},
      {"a negative offset", Image(0, 100), 1, -1, 1, -1},
      {"an empty block at the end", Image(0, 100), 0, 100, 0, 100},
      {"a length that would wrap", Image(0, 100), 0, 10, static_cast<size_t>(-5), -1},
  };
  for (const Case& c : cases) {
    const Bytes block = ReadDosExeBytes(c.image, c.segment, c.offset, c.length);
    // An expected start of -1 means the reader must return an empty block.
    if (c.first < 0) {
      EXPECT_TRUE(block.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(block.size(), c.length) << c.name;
    for (size_t i = 0; i < block.size(); ++i) EXPECT_EQ(block[i], c.image[c.first + i]) << c.name;
  }
}

// Three parts: one with three four-value items, one empty, and one with a single item. Negative
// values check signed storage.
DosShape TwoColourShape() {
  return {{{1, 2, 3, 3}, {-4, 5, 6, 3}, {7, -8, 9, 5}}, {}, {{0, 0, 1, 15}}};
}

TEST(DosExe, SecondGameShapesAndGrids) {
  const DosShapeGrid grid = {{{{1, 1, 1, 1}}, {}}, {{{2, 2, 2, 2}, {3, 3, 3, 4}}, {{4, 4, 4, 4}}}};
  const Hm2ShapeFiles files = BuildHm2Shapes({TwoColourShape(), {}}, {grid, {}});
  // The index holds 26 rows of 8 bytes, one shape per row.
  ASSERT_EQ(files.index.size(), 208u);
  const std::vector<DosShape> shapes = ReadDosShapes(files.shp, files.index);
  ASSERT_EQ(shapes.size(), 26u);
  EXPECT_EQ(shapes[0], TwoColourShape());
  EXPECT_TRUE(shapes[1].empty());
  for (size_t i = 23; i < 26; ++i) EXPECT_TRUE(shapes[i].empty()) << i;
  // Three grids are expected from 26 index rows and one from 24, so grids come from the rows after
  // the first 23.
  const std::vector<DosShapeGrid> grids = ReadDosShapeGrids(files.shp, files.index);
  ASSERT_EQ(grids.size(), 3u);
  EXPECT_EQ(grids[0], grid);
  EXPECT_TRUE(grids[1].empty());

  // An index of 24 whole rows (and a bit): 24 shapes, the last empty, and one grid.
  const Bytes index24(files.index.begin(), files.index.begin() + 24 * 8 + 3);
  EXPECT_EQ(ReadDosShapes(files.shp, index24).size(), 24u);
  EXPECT_EQ(ReadDosShapeGrids(files.shp, index24).size(), 1u);
}

// Shape records written by hand: u32 offset and u16 size per index row.
TEST(DosExe, ShapeRecordsByHand) {
  // Each row is a little-endian u32 offset, a little-endian u16 size and two zero bytes.
  auto indexFor = [](const std::vector<std::pair<uint32_t, uint16_t>>& rows) {
    Bytes index;
    for (const auto& [offset, size] : rows) {
      for (int b = 0; b < 4; ++b) index.push_back(static_cast<uint8_t>(offset >> (8 * b)));
      index.push_back(static_cast<uint8_t>(size));
      index.push_back(static_cast<uint8_t>(size >> 8));
      index.push_back(0);
      index.push_back(0);
    }
    return index;
  };
  // Record 0: n = 0 in six bytes. Record 1: five bytes. Record 2: one part with pairs (3, 2), (5, 1),
  // (0, 0), its spans cut after two. Record 3 lies past the file; record 4 claims 65535 parts.
  Bytes shp = {0, 0, 0, 0, 0, 0, /**/ 1, 0, 0, 0, 0};
  const uint32_t part = static_cast<uint32_t>(shp.size());
  Bytes rec2 = {1, 0, 9, 9, 9, 9, 3, 2, 5, 1, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 10, 11, 12, 13, 14, 15};
  shp.insert(shp.end(), rec2.begin(), rec2.end());
  const uint32_t many = static_cast<uint32_t>(shp.size());
  // The leading 0xFF 0xFF is the claimed part count of 65535.
  Bytes rec4 = {0xFF, 0xFF, 0, 0, 0, 0, 1, 1};
  shp.insert(shp.end(), rec4.begin(), rec4.end());
  // Row 3 claims 100 bytes where only 8 remain. Row 5 places 0x20 bytes at 0xFFFFFFF0, past the
  // end of the file.
  const Bytes index = indexFor({{0, 6},
                                {6, 5},
                                {part, static_cast<uint16_t>(rec2.size())},
                                {many, 100},
                                {many, static_cast<uint16_t>(rec4.size())},
                                {0xFFFFFFF0, 0x20}});
  const std::vector<DosShape> shapes = ReadDosShapes(shp, index);
  // Each row still yields one shape, and each damaged record is left empty.
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_TRUE(shapes[0].empty());
  EXPECT_TRUE(shapes[1].empty());
  const DosShape cut = {{{10, 11, 12, 3}, {13, 14, 15, 3}}};
  EXPECT_EQ(shapes[2], cut);
  EXPECT_TRUE(shapes[3].empty());
  EXPECT_TRUE(shapes[4].empty());
  EXPECT_TRUE(shapes[5].empty());

  // A grid record claiming 65535 lists of 65535 parts: nothing read.
  Bytes gridIndex(23 * 8, 0);
  const Bytes hugeGrid = indexFor({{many, 8}});
  gridIndex.insert(gridIndex.end(), hugeGrid.begin(), hugeGrid.end());
  Bytes gridShp = shp;
  // Setting bytes 2 and 3 to 0xFF turns the record's opening words into two 65535 counts.
  gridShp[many + 2] = 0xFF;
  gridShp[many + 3] = 0xFF;
  const std::vector<DosShapeGrid> grids = ReadDosShapeGrids(gridShp, gridIndex);
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_TRUE(grids[0].empty());
}

TEST(DosExe, FirstGameShapes) {
  // Twenty shapes, placed by the builder and read back unchanged.
  std::vector<DosShape> shapes(20);
  shapes[0] = TwoColourShape();
  shapes[19] = {{{-1, -2, -3, -4}}};
  DosExeBuilder exe;
  PlaceHm1Shapes(exe, shapes);
  Bytes image = exe.BuildImage();
  EXPECT_EQ(ReadDosExeShapes(image), shapes);

  // The first part of shape 0 with a span count of -4: an empty part. Its item lies right after the
  // shape header, which lies right after the 40-byte table.
  const size_t item = (32 + kHm1ShapeSegment) * 16 + kHm1ShapeTableOffset + 40 + 4;
  // 0xFC 0xFF is the little-endian 16-bit value -4.
  image[item] = 0xFC;
  image[item + 1] = 0xFF;
  const std::vector<DosShape> negative = ReadDosExeShapes(image);
  ASSERT_EQ(negative.size(), 20u);
  ASSERT_EQ(negative[0].size(), 3u);
  EXPECT_TRUE(negative[0][0].empty());
  // The damaged count empties only its own part; the later parts still read as built.
  EXPECT_EQ(negative[0][2], shapes[0][2]);

  // Without the table nothing is read; a shape whose header points outside stays empty.
  EXPECT_TRUE(ReadDosExeShapes(Image(32, 1000)).empty());
  Bytes cut = exe.BuildImage();
  // Table entries are two bytes each, so entry 19 starts 38 bytes in; 0xFFFF points it outside the
  // image.
  const size_t table = (32 + kHm1ShapeSegment) * 16 + kHm1ShapeTableOffset;
  cut[table + 2 * 19] = 0xFF;
  cut[table + 2 * 19 + 1] = 0xFF;
  const std::vector<DosShape> lost = ReadDosExeShapes(cut);
  ASSERT_EQ(lost.size(), 20u);
  EXPECT_TRUE(lost[19].empty());
  EXPECT_EQ(lost[0], shapes[0]);
}

TEST(DosExe, TheFontBlock) {
  // Record 0 is the space and records 1 to 90 are the glyphs, each taking eight source columns.
  std::vector<DosFontRecord> records(91);
  records[0].width = 6;                                    // the space
  records[1] = {10, {0xFF, 0x81, 0, 0, 0, 0, 0, 0x01}};    // '!': wider than its eight columns
  records[2] = {0, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}};  // '"': no width at all
  records[90] = {3, {0xE0, 0, 0, 0, 0, 0, 0, 0xA0}};       // 'z'
  DosExeBuilder exe;
  exe.Place(kHm2DosFontSegment, kHm2DosFontOffset, BuildDosFontBlock(records));
  const Bytes image = exe.BuildImage();
  DosExeFontGlyphs g;
  ASSERT_TRUE(ReadDosExeFont(image, kHm2DosFontSegment, kHm2DosFontOffset, &g));
  EXPECT_EQ(g.spaceWidth, 6);
  ASSERT_EQ(g.srcX.size(), 90u);
  // Glyph 89 starts at 8 * 89 = 712.
  EXPECT_EQ(g.srcX[89], 8 * 89);
  // A width of 10 keeps a cell width of 10 but draws only 8 source columns. A width of 0 gives 0
  // for both.
  EXPECT_EQ(g.srcWidth[0], 8);
  EXPECT_EQ(g.cellWidth[0], 10);
  EXPECT_EQ(g.srcWidth[1], 0);
  EXPECT_EQ(g.cellWidth[1], 0);
  EXPECT_EQ(g.cellWidth[89], 3);
  // Pixels lie in rows kDosFontStride wide. The highest bit of each row byte is the leftmost
  // column, so 0x81 sets columns 0 and 7, and 0xA0 sets columns 0 and 2.
  auto pixel = [&](int x, int y) { return g.pixels[static_cast<size_t>(y) * kDosFontStride + x]; };
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, 0), 1) << x;
  EXPECT_EQ(pixel(0, 1), 1);
  EXPECT_EQ(pixel(1, 1), 0);
  EXPECT_EQ(pixel(7, 7), 1);
  EXPECT_EQ(pixel(8 * 89 + 2, 7), 1);
  EXPECT_EQ(pixel(8 * 89 + 1, 7), 0);

  // The block must lie wholly inside the image.
  Bytes cut = image;
  // One byte short of the whole block is enough to make the read fail.
  cut.resize((32 + kHm2DosFontSegment) * 16 + kHm2DosFontOffset + kDosFontBlockSize - 1);
  EXPECT_FALSE(ReadDosExeFont(cut, kHm2DosFontSegment, kHm2DosFontOffset, &g));
  EXPECT_FALSE(ReadDosExeFont({}, 0, 0, &g));
}

TEST(DosExe, ThePackedExecutableUnpacksToItsImage) {
  DosExeBuilder exe;
  exe.Place(kHm1DosFontSegment, kHm1DosFontOffset, BuildDosFontBlock({}));
  exe.Place(kHm1ShapeSegment, kHm1ShapeTableOffset, Bytes(40, 0x33));
  // The builder refuses a placement that overlaps the 40-byte table already placed.
  EXPECT_THROW(exe.Place(kHm1ShapeSegment, kHm1ShapeTableOffset + 39, {1}), std::logic_error);
  const Bytes packed = exe.BuildPacked();
  const exepack::UnpackResult unpacked = exepack::Unpack(packed.data(), packed.size());
  ASSERT_TRUE(unpacked.ok()) << unpacked.error;
  EXPECT_EQ(ReadDosExeBytes(unpacked.image, kHm1ShapeSegment, kHm1ShapeTableOffset, 40), Bytes(40, 0x33));
}

TEST(DosExe, DamagedAndRandomShapeData) {
  const DosShapeGrid grid = {{{{1, 1, 1, 1}, {2, 2, 2, 2}}, {{3, 3, 3, 3}}}};
  const Hm2ShapeFiles files = BuildHm2Shapes({TwoColourShape(), TwoColourShape()}, {grid});
  std::vector<DosShape> first(20, TwoColourShape());
  DosExeBuilder exe;
  PlaceHm1Shapes(exe, first);
  const Bytes image = exe.BuildImage();
  const size_t tableAt = (32 + kHm1ShapeSegment) * 16 + kHm1ShapeTableOffset;
  // The fixed seed makes every round repeatable.
  std::mt19937 rng(77);
  for (int round = 0; round < 300; ++round) {
    Bytes shp = files.shp;
    Bytes index = files.index;
    Bytes exeBad = image;
    // Each round damages one to four bytes in each input. Every tenth round also cuts the shape
    // file to a random shorter length.
    for (int f = 0; f <= round % 4; ++f) {
      shp[rng() % shp.size()] = static_cast<uint8_t>(rng());
      index[rng() % index.size()] = static_cast<uint8_t>(rng());
      // Damage reaches only bytes from the shape table onward, so the header survives and exactly
      // 20 shapes must come back.
      exeBad[tableAt + rng() % (exeBad.size() - tableAt)] = static_cast<uint8_t>(rng());
    }
    if (round % 10 == 9) shp.resize(rng() % shp.size());
    EXPECT_LE(ReadDosShapes(shp, index).size(), 26u);
    EXPECT_LE(ReadDosShapeGrids(shp, index).size(), 3u);
    EXPECT_EQ(ReadDosExeShapes(exeBad).size(), 20u);
  }
}

}  // namespace
