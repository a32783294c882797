/*
 * Tests the loaders of fonts held in game executables: the Amiga loader's size check and the way
 * its location and spacing tables place and advance glyphs, the fallback when an executable holds
 * no glyphs, and the DOS loader's per-glyph width bytes. Every font a loader returns is freed with
 * SFont_FreeFont inside the same test.
 */
#include "data/exe_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "data/formats/amiga_exe_font.h"
#include "data/formats/dos_exe_font.h"
#include "gfx/sfont.h"
#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"
#include "support/pure/dos_exe_builder.h"
#include "support/pure/zip_writer.h"
#include "support/synthetic_game_data.h"

namespace {

class ExeFontTest : public gfxtest::RenderTest {};

TEST_F(ExeFontTest, ShortExecutablesAreRefusedWithWhatTheyLack) {
  struct Case {
    int game;
    size_t size;
    const char* line;
  };
  for (const Case& c :
       {Case{0, 170341, "(have 170341, need 170342)"}, Case{1, 247553, "(have 247553, need 247554)"}}) {
    std::vector<uint8_t> exe = MakeSyntheticExe(c.game);
    exe.resize(c.size);
    LogCapture log;
    EXPECT_EQ(LoadAmigaExeFont(exe, c.game == 1), nullptr);
    EXPECT_EQ(log.Count(c.line), 1) << c.game;
    // One byte more is enough.
    exe.resize(c.size + 1);
    SFont_Font* font = LoadAmigaExeFont(exe, c.game == 1);
    EXPECT_NE(font, nullptr);
    SFont_FreeFont(font);
  }
}

TEST_F(ExeFontTest, GlyphsFollowTheLocationAndSpacingTables) {
  for (int game : {0, 1}) {
    SFont_Font* font = LoadAmigaExeFont(MakeSyntheticExe(game), game == 1);
    ASSERT_NE(font, nullptr);
    // 'I' has three columns of ink in the synthetic font, '!' one; each advances one more.
    EXPECT_EQ(SFont_TextWidth(font, "I"), 4);
    EXPECT_EQ(SFont_TextWidth(font, "!!"), 4);
    EXPECT_EQ(SFont_TextHeight(font), 8);
    // The font ends at 'z'.
    EXPECT_EQ(SFont_TextWidth(font, "{"), SFont_TextWidth(font, "~"));
    SFont_FreeFont(font);
  }
}

TEST_F(ExeFontTest, DamagedTablesNeverReadOutsideTheGlyphRows) {
  std::vector<uint8_t> exe = MakeSyntheticExe(0);
  // Glyph '!' claims to start at column 65535 and to be 65535 wide; '"' advances by -5.
  for (size_t i = 0; i < 4; ++i) exe[kAmigaFontLocationOffset + 4 + i] = 0xFF;
  exe[kAmigaFontSpacingOffset + 4] = 0xFF;
  exe[kAmigaFontSpacingOffset + 5] = 0xFB;
  AmigaExeFontGlyphs glyphs;
  // The damaged start is clamped to kAmigaFontStride with a width of 0, and the negative advance
  // becomes 0, so a font still loads.
  ASSERT_TRUE(ReadAmigaExeFont(exe, false, &glyphs));
  EXPECT_EQ(glyphs.srcX[0], kAmigaFontStride);
  EXPECT_EQ(glyphs.srcWidth[0], 0);
  EXPECT_EQ(glyphs.cellWidth[1], 0);
  SFont_Font* font = LoadAmigaExeFont(exe, false);
  ASSERT_NE(font, nullptr);
  SFont_FreeFont(font);
}

TEST_F(ExeFontTest, AGameWithoutAFontWritesInTheNewspaperFont) {
  SyntheticAmigaFiles files = MakeSyntheticAmigaFiles(0);
  // The executable is built without font glyphs, so the loader logs that it has none.
  files.exe = MakeSyntheticExe(0, false);
  const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "fontless";
  std::filesystem::create_directories(dir);
  WriteZip(dir / SyntheticZipName(0),
           {{SyntheticDiskName(0, 1), BuildSyntheticDisk(SyntheticDisk1Files(0, files), 0)},
            {SyntheticDiskName(0, 2), BuildSyntheticDisk(SyntheticDisk2Files(0, files), 0)}});
  AssetManager assets;
  LogCapture log;
  assets.Init(dir, true, 0, false);
  EXPECT_EQ(log.Count("Amiga exe font has no glyphs"), 1);
  ASSERT_NE(assets.GetMainFont(), nullptr);
  // The main font is a separate object that measures like the newspaper font.
  EXPECT_NE(assets.GetMainFont(), assets.GetNewspaperFont());
  EXPECT_EQ(SFont_TextWidth(assets.GetMainFont(), "A"), SFont_TextWidth(assets.GetNewspaperFont(), "A"));
}

TEST_F(ExeFontTest, TheDosFontAdvancesByItsWidthBytes) {
  std::vector<DosFontRecord> records(kDosFontRecords);
  records[0].width = 6;  // the space
  // Every record other than the space gets width 4, so '#' and 'z' together advance 8.
  for (size_t r = 1; r < records.size(); ++r) records[r] = {4, {0xF0, 0x90, 0x90, 0xF0, 0, 0, 0, 0}};
  records['!' - 32] = {10, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  records['"' - 32].width = 0;
  DosExeBuilder exe;
  exe.Place(kHm1DosFontSegment, kHm1DosFontOffset, BuildDosFontBlock(records));
  const std::vector<uint8_t> image = exe.BuildImage();
  SFont_Font* font = LoadDosExeFont(image, kHm1DosFontSegment, kHm1DosFontOffset);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(SFont_TextWidth(font, " "), 6);
  EXPECT_EQ(SFont_TextWidth(font, "!"), 10);
  // A glyph of width 0 neither draws nor advances, and the glyphs after it keep their places.
  EXPECT_EQ(SFont_TextWidth(font, "\""), 0);
  EXPECT_EQ(SFont_TextWidth(font, "#z"), 8);
  EXPECT_EQ(SFont_TextHeight(font), 8);

  // '!' draws its eight columns of ink; the pen then moves ten.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 40, 8, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(dst, nullptr);
  SDL_FillRect(dst, nullptr, 0);
  // '!' inks columns 0 to 7, columns 8 and 9 stay blank, '"' adds nothing, and the second '!'
  // starts at column 10.
  SFont_Write(dst, font, 0, 0, "!\"!");
  auto ink = [&](int x) {
    const uint32_t v = static_cast<uint32_t*>(dst->pixels)[x];
    // In RGBA8888 the low byte is alpha, so a non-zero low byte marks drawn ink.
    return (v & 0xFF) != 0;
  };
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(ink(x)) << x;
  EXPECT_FALSE(ink(8));
  EXPECT_FALSE(ink(9));
  for (int x = 10; x < 18; ++x) EXPECT_TRUE(ink(x)) << x;
  SDL_FreeSurface(dst);
  SFont_FreeFont(font);

  // A block outside the executable gives no font.
  EXPECT_EQ(LoadDosExeFont(image, kHm2DosFontSegment, kHm2DosFontOffset), nullptr);
  EXPECT_EQ(LoadDosExeFont({}, 0, 0), nullptr);
}

}  // namespace
