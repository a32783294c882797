/*
 * Tests the Amiga colour path. It converts 12-bit colour words to RGBA, builds palettes with a
 * half-bright second half and a paint palette, picks the colour table for each picture of both
 * games, reads palette tables out of a built executable, and turns planar bitmaps into pixels.
 * Palettes from MakeAmigaPalette and MakePaintPalette feed PlanarToColors, which applies the
 * per-picture paint and dark rules.
 */
#include "data/formats/amiga_palette.h"

#include <gtest/gtest.h>

#include "data/formats/game_data_reader.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/lib_p_builder.h"

// Found by argument-dependent lookup from the test macros' messages.
static void PrintTo(const HmLibColor& c, std::ostream* os) {
  *os << "{" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << "}";
}

namespace {

// Opaque by default (alpha 255), matching what the converters produce.
HmLibColor C(int r, int g, int b, int a = 255) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// Nine distinct tables: word i of table t is 0x100 * t + i.
std::vector<std::vector<uint16_t>> NumberedTables(size_t n) {
  std::vector<std::vector<uint16_t>> tables(n);
  for (size_t t = 0; t < n; ++t)
    for (uint16_t i = 0; i < 32; ++i) tables[t].push_back(static_cast<uint16_t>(0x100 * t + i));
  return tables;
}

TEST(AmigaColors, WordsAndHalfBright) {
  // Each 4-bit channel is multiplied by 16, so 0xF gives 240. The top nibble is ignored, as 0xF123
  // shows.
  EXPECT_EQ(AmigaColorToLibColor(0x0FFF), C(240, 240, 240));
  EXPECT_EQ(AmigaColorToLibColor(0xF123), C(16, 32, 48));
  EXPECT_EQ(AmigaColorToLibColor(0x0F96), C(240, 144, 96));
  // A default colour is transparent black, the value later tests expect for indices with no
  // colour.
  EXPECT_EQ(HmLibColor{}, C(0, 0, 0, 0));

  GameDataReader r;
  // Half-bright appends a half copy of the palette that halves each 4-bit channel before scaling:
  // 0xF80 gives 240,128,0 and then 0x7,0x4,0x0, which is 112,64,0. Without it, only the given
  // words are converted.
  EXPECT_EQ(r.MakeAmigaPalette({0x0F80}, true), (std::vector<HmLibColor>{C(240, 128, 0), C(112, 64, 0)}));
  EXPECT_EQ(r.MakeAmigaPalette({0x0F80, 0x0001}, false),
            (std::vector<HmLibColor>{C(240, 128, 0), C(0, 0, 16)}));

  const std::vector<uint16_t> ramp = {0xF00, 0xE00, 0xD00, 0xC00, 0xB00, 0xA00, 0x900, 0x800, 0x700};
  const std::vector<HmLibColor> paint = r.MakePaintPalette(ramp);
  // 41 entries: 0 is black, 1..9 are the nine ramp shades, 10..32 are black and 33..40 are halves
  // of the first eight shades.
  ASSERT_EQ(paint.size(), 41u);
  EXPECT_EQ(paint[0], C(0, 0, 0));
  EXPECT_EQ(paint[1], C(240, 0, 0));
  EXPECT_EQ(paint[9], C(112, 0, 0));
  EXPECT_EQ(paint[10], C(0, 0, 0));
  EXPECT_EQ(paint[32], C(0, 0, 0));
  EXPECT_EQ(paint[33], C(112, 0, 0));  // half of shade 0
  EXPECT_EQ(paint[40], C(64, 0, 0));   // half of shade 7
}

TEST(AmigaColors, StockTables) {
  const struct {
    int n;
    size_t index;
    uint16_t word;
  } cases[] = {{0, 1, 0x810},  {0, 25, 0x0D0}, {1, 25, 0x0B0}, {1, 30, 0xF96}, {1, 31, 0xC63},
               {4, 6, 0xF0C},  {4, 7, 0xB0A},  {4, 31, 0xAAA}, {5, 6, 0xF96},  {5, 9, 0xA50},
               {5, 12, 0x730}, {2, 25, 0x0D0}, {-1, 31, 0x0BF}};
  for (const auto& c : cases) {
    // Every table number, -1 included, gives a full 32-word table.
    const std::vector<uint16_t> t = GetStockAmigaColors(c.n);
    ASSERT_EQ(t.size(), 32u);
    EXPECT_EQ(t[c.index], c.word) << "n " << c.n << " index " << c.index;
  }
  const std::vector<uint16_t> t5 = BuiltInAmigaColorTable(5);
  // BuiltInAmigaColorTable(5) holds at 6 and 7 the words that stock table 4 has there, not the
  // ones GetStockAmigaColors(5) returns.
  EXPECT_EQ(t5[6], 0xF0C);
  EXPECT_EQ(t5[7], 0xB0A);
  EXPECT_EQ(t5[8], 0xD62);
  EXPECT_EQ(t5[11], 0x841);
}

TEST(AmigaColors, FirstGamePictureTables) {
  GameDataReader r;
  const struct {
    int source, id, table;
  } cases[] = {{1, 306, 2}, {1, 337, 2}, {1, 340, 2}, {1, 0, 1},   {1, 2, 1},  {1, 21, 3},
               {1, 44, 3},  {1, 3, 5},   {1, 11, 5},  {1, 19, 5},  {1, 5, 1},  {1, 10, 1},
               {1, 4, 4},   {1, 12, 4},  {1, 20, 4},  {1, -3, 4},  {1, 45, 4}, {1, 80, 4},
               {1, 81, 3},  {1, 176, 3}, {1, 177, 1}, {1, 341, 1}, {0, 21, 1}, {2, 306, 1}};
  // Each first-game picture (third argument 0) maps to one built-in table. In these cases, sources
  // other than 1 fall back to table 1.
  for (const auto& c : cases)
    EXPECT_EQ(r.GetPictureColors(c.source, c.id, 0, {}), BuiltInAmigaColorTable(c.table))
        << "source " << c.source << " id " << c.id;
}

TEST(AmigaColors, SecondGamePictureTablesAndFallbacks) {
  GameDataReader r;
  const auto nine = NumberedTables(9);
  const auto one = NumberedTables(1);
  // Table 1 of the given set with the six paint words written over it; car pictures are expected
  // to get it in this patched form.
  std::vector<uint16_t> carPaint = nine[1];
  carPaint[6] = 0xF96;
  carPaint[7] = 0xD94;
  carPaint[8] = 0xD62;
  carPaint[9] = 0xA50;
  carPaint[11] = 0x841;
  carPaint[12] = 0x730;
  const struct {
    int id;
    const std::vector<std::vector<uint16_t>>* tables;
    std::vector<uint16_t> expected;
  } cases[] = {
      {80, &nine, carPaint},
      {96, &nine, carPaint},
      {36, &nine, nine[1]},
      {98, &nine, nine[1]},
      {274, &nine, nine[1]},
      {273, &nine, nine[0]},
      {120, &nine, nine[3]},
      {139, &nine, nine[3]},
      {10, &nine, nine[0]},
      {80, &one, BuiltInAmigaColorTable(3)},
      {120, &one, BuiltInAmigaColorTable(1)},
      {10, &one, one[0]},
      {300, &one, BuiltInAmigaColorTable(3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.GetPictureColors(1, c.id, 1, *c.tables), c.expected) << c.id << " / " << c.tables->size();
  const std::vector<std::vector<uint16_t>> none;
  // With no tables at all, table 1 is the result.
  EXPECT_EQ(r.GetPictureColors(0, 10, 1, none), BuiltInAmigaColorTable(1));
}

TEST(AmigaColors, ExecutablePaletteTable) {
  AmigaExeBuilder b(1);
  b.SetMinimumSize(0);
  b.SetExePalettes(NumberedTables(9));
  const std::vector<uint8_t> exe = b.Build();
  ASSERT_EQ(exe.size(), 248644u);
  EXPECT_EQ(ReadHm2ExePalettes(exe), NumberedTables(9));

  std::vector<uint8_t> cut(exe.begin(), exe.end() - 1);
  // One byte short of the palette data, and nothing is returned.
  EXPECT_TRUE(ReadHm2ExePalettes(cut).empty());

  std::vector<uint8_t> bad = exe;
  // Each table is 32 words, or 64 bytes, so table 8 starts at 64 * 8. Byte 62 is the high byte of
  // its last word, and 0x10 there makes the word at least 0x1000.
  bad[kHm2ExePaletteOffset + 64 * 8 + 62] = 0x10;  // last word of the last table above 0x0FFF
  EXPECT_TRUE(ReadHm2ExePalettes(bad).empty());
}

TEST(AmigaColors, PaintAndDarkRules) {
  GameDataReader r;
  const std::vector<HmLibColor> palette = r.MakeAmigaPalette(BuiltInAmigaColorTable(5), true);
  const std::vector<uint16_t> ramp = {0xF00, 0xE00, 0xD00, 0xC00, 0xB00, 0xA00, 0x900, 0x800, 0x700};
  const std::vector<HmLibColor> paint = r.MakePaintPalette(ramp);
  const std::vector<uint8_t> indices = {6, 7, 8, 9, 10, 41, 0, 1};
  // Eight pixels in one row of six bit planes, enough for indices up to 63.
  const std::vector<uint8_t> planar = IndicesToPlanar(indices, 8, 1, 6);
  const BitmapEntry_t e = MakeBitmapEntry(8, 1, 6);

  // First game picture 19: paint only over its magenta placeholders (6 and 7).
  const std::vector<HmLibColor> painted = r.PlanarToColors(planar, palette, paint, 19, e, 0);
  ASSERT_EQ(painted.size(), 8u);
  EXPECT_EQ(painted[0], paint[6]);
  EXPECT_EQ(painted[1], paint[7]);
  EXPECT_EQ(painted[2], palette[8]);
  EXPECT_EQ(painted[3], palette[9]);
  EXPECT_EQ(painted[4], palette[10]);  // outside both paint ranges
  EXPECT_EQ(painted[5], palette[41]);  // its half-bright A50 is no placeholder
  EXPECT_EQ(painted[6], palette[0]);
  EXPECT_EQ(painted[7], palette[1]);  // 640 is no placeholder

  // Any other picture is painted over 1..9 and 33..41 regardless of colour.
  const std::vector<HmLibColor> plain = r.PlanarToColors(planar, palette, paint, 50, e, 0);
  EXPECT_EQ(plain[2], paint[8]);
  EXPECT_EQ(plain[3], paint[9]);
  EXPECT_EQ(plain[5], HmLibColor{});  // the paint palette ends at 40

  // Without paint every index takes the palette; an index beyond it stays transparent.
  const std::vector<HmLibColor> unpainted =
      r.PlanarToColors(planar, {palette.begin(), palette.begin() + 32}, {}, 50, e, 0);
  EXPECT_EQ(unpainted[0], palette[6]);
  EXPECT_EQ(unpainted[5], HmLibColor{});

  // Picture 272 of the first game keeps its black (index 1 here is black) but not index 0's.
  std::vector<HmLibColor> dark(64, C(0, 0, 0));
  dark[2] = C(0, 0, 0, 128);
  const std::vector<uint8_t> darkPlanar = IndicesToPlanar({0, 1, 2, 0, 0, 0, 0, 0}, 8, 1, 6);
  const std::vector<HmLibColor> fixed = r.PlanarToColors(darkPlanar, dark, {}, 272, e, 0);
  EXPECT_EQ(fixed[0], C(0, 0, 0));
  // The fix turns black into 1,1,1 and keeps its alpha, as index 2 shows.
  EXPECT_EQ(fixed[1], C(1, 1, 1));
  EXPECT_EQ(fixed[2], C(1, 1, 1, 128));
  // With the last argument 1, the same fix applies to picture 263 instead of 272.
  EXPECT_EQ(r.PlanarToColors(darkPlanar, dark, {}, 263, e, 1)[1], C(1, 1, 1));
  EXPECT_EQ(r.PlanarToColors(darkPlanar, dark, {}, 272, e, 1)[1], C(0, 0, 0));

  // Planar data shorter than the entry needs gives nothing.
  EXPECT_TRUE(r.PlanarToColors({0x80}, palette, {}, 1, e, 0).empty());
}

uint64_t Fnv1a(const std::vector<HmLibColor>& pixels) {
  // 64-bit FNV-1a over each pixel's r, g, b and a bytes in order, so any change to a colour or to
  // the pixel order changes the result.
  uint64_t h = 14695981039346656037ull;
  for (const HmLibColor& c : pixels)
    for (uint8_t v : {c.r, c.g, c.b, c.a}) h = (h ^ v) * 1099511628211ull;
  return h;
}

TEST(AmigaColors, DecodedSyntheticPictureMatchesGolden) {
  GameDataReader r;
  // A 40 by 12 picture, which gives the 480 pixels checked below.
  const std::vector<uint8_t> lib = BuildLibP({MakePatternPicture(40, 12, 5, 3)});
  const LibPDirectory dir = r.ReadLibP(lib);
  const BitmapEntry_t e = dir.entries.at(0);
  const std::vector<uint8_t> planar = r.DecodeLibPPicture(lib, 0, dir.count, e);
  const std::vector<HmLibColor> pal = r.MakeAmigaPalette(r.GetPictureColors(1, 45, 0, {}), true);
  const std::vector<HmLibColor> pixels = r.PlanarToColors(planar, pal, {}, 45, e, 0);
  ASSERT_EQ(pixels.size(), 480u);
  // The golden value pins down the whole decode and colour path; any change to it must be checked
  // pixel by pixel.
  EXPECT_EQ(Fnv1a(pixels), 130139087852612789ull);
}

}  // namespace
