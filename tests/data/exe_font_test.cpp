#include "data/exe_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "data/formats/amiga_exe_font.h"
#include "gfx/sfont.h"
#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"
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
  EXPECT_NE(assets.GetMainFont(), assets.GetNewspaperFont());
  EXPECT_EQ(SFont_TextWidth(assets.GetMainFont(), "A"), SFont_TextWidth(assets.GetNewspaperFont(), "A"));
}

}  // namespace
