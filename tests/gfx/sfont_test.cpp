/*
 * Tests the SFont bitmap font. It covers text widths with missing glyphs and control bytes, one
 * '?' for each missing UTF-8 character, and where glyphs land, clip and centre when written. It
 * also covers tinting through the sheet's colour modulation, how SFont_InitFont scans marker runs,
 * argument checks in SFont_InitFontDirect, and the geometry of the built-in fonts. Target surfaces
 * are ARGB8888 cleared to zero, so ink is any pixel with non-zero alpha.
 */
#include "gfx/sfont.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/bitmap.h"
#include "gfx/builtin_fonts.h"
#include "support/gfx_render_fixture.h"

namespace {

using gfxtest::MakeBlockFont;

// The deleters let unique_ptr free fonts and surfaces when an ASSERT leaves a test early.
struct FontDeleter {
  void operator()(SFont_Font* f) const { SFont_FreeFont(f); }
};
using FontPtr = std::unique_ptr<SFont_Font, FontDeleter>;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr BlankSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  return SurfacePtr(s);
}

bool Inked(SDL_Surface* s, int x, int y) {
  // pitch / 4 is the row length in pixels, and in ARGB8888 the top byte is alpha.
  const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  return (p >> 24) != 0;
}

// Columns of row y that carry ink, as a list of x.
std::vector<int> InkColumns(SDL_Surface* s, int y) {
  std::vector<int> xs;
  for (int x = 0; x < s->w; ++x) {
    if (Inked(s, x, y)) xs.push_back(x);
  }
  return xs;
}

// Three glyphs '!', '"', '#' of 3, 4 and 5 pixels, each in a cell as wide.
FontPtr ThreeGlyphs() {
  return FontPtr(MakeBlockFont({3, 4, 5}, {3, 4, 5}));
}

// Widths here: '!' 3, '"' 4, '#' 5, and a space advances 5. Control characters, bytes from 128 up,
// and '$' or '~' past the sheet each advance 3. The text height is one less than the sheet's 9
// rows.
TEST(SFont, WidthsFollowCellsSpaceAndMissingGlyphs) {
  FontPtr font = ThreeGlyphs();
  ASSERT_TRUE(font);
  struct Case {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},        {"!", 3},  {"! \"", 3 + 5 + 4},
      {"#", 5},       {"\n", 3},  // control characters advance by the width of '!'
      {"\t!", 3 + 3},             //
      {"\x80", 3},                // so do bytes from 128 up
      {"$", 3},                   // beyond the glyphs the sheet defines: missing
      {"~~", 6},                  //
  };
  for (const Case& c : cases) EXPECT_EQ(SFont_TextWidth(font.get(), c.text), c.width) << c.text;
  EXPECT_EQ(SFont_TextHeight(font.get()), 8);
  EXPECT_EQ(font->Surface->h, 9);
}

TEST(SFont, EachMissingCharacterBecomesOneQuestionMark) {
  // Missing characters are counted per UTF-8 character, not per byte. In the last case, 0xC3
  // followed by '(' gives '?' and '(', the lone 0xBF gives '?', and the cut-short 0xE6 0x97 at the
  // end gives one more '?'.
  FontPtr font(MakeProportionalFont(BuiltinGlyphRows, 7, 8));
  ASSERT_TRUE(font);
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain ASCII dir", "plain ASCII dir"},
      {"ünïcödé dir", "?n?c?d? dir"},
      {"日本語", "???"},
      {"🎮!", "?!"},                   // beyond the first plane
      {"tab\there", "tab?here"},      // a control character
      {"\xC3(\xBF\xE6\x97", "?(??"},  // sequences cut short and a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(SFont_ReplaceMissing(font.get(), c.text), c.shown) << c.shown;
  // Past the glyphs a sheet marks, an ASCII character is missing too.
  EXPECT_EQ(SFont_ReplaceMissing(ThreeGlyphs().get(), "!#$ ~"), "!#? ?");
}

// A null font or null text draws nothing, measures 0 and returns null, without crashing.
TEST(SFont, NullFontOrTextDrawsNothingAndMeasuresZero) {
  SurfacePtr dst = BlankSurface(20, 10);
  SFont_Write(dst.get(), nullptr, 0, 0, "!!");
  SFont_WriteCenter(dst.get(), nullptr, 0, "!!");
  FontPtr font = ThreeGlyphs();
  SFont_Write(dst.get(), font.get(), 0, 0, nullptr);
  EXPECT_TRUE(InkColumns(dst.get(), 2).empty());
  EXPECT_EQ(SFont_TextWidth(nullptr, "!!"), 0);
  EXPECT_EQ(SFont_TextWidth(font.get(), nullptr), 0);
  EXPECT_EQ(SFont_TextHeight(nullptr), 0);
  EXPECT_EQ(SFont_InitFont(nullptr), nullptr);
  SFont_FreeFont(nullptr);
}

TEST(SFont, GlyphsLandWhereTheWidthsSay) {
  FontPtr font = ThreeGlyphs();
  SurfacePtr dst = BlankSurface(40, 20);
  SFont_Write(dst.get(), font.get(), 10, 5, "! \"$#");
  // '!' 10..12, space 13..17, '"' 18..21, '$' missing (advances 3, draws nothing), '#' 25..29.
  std::vector<int> expected;
  for (int x = 10; x <= 12; ++x) expected.push_back(x);
  for (int x = 18; x <= 21; ++x) expected.push_back(x);
  for (int x = 25; x <= 29; ++x) expected.push_back(x);
  EXPECT_EQ(InkColumns(dst.get(), 5), expected);
  // Glyphs are 8 rows high from y 5, so rows 5 and 12 carry the same ink and rows 4 and 13 none.
  EXPECT_EQ(InkColumns(dst.get(), 12), expected);
  EXPECT_TRUE(InkColumns(dst.get(), 4).empty());
  EXPECT_TRUE(InkColumns(dst.get(), 13).empty());
}

TEST(SFont, WritingStopsPastTheRightEdge) {
  FontPtr font = ThreeGlyphs();
  SurfacePtr dst = BlankSurface(8, 10);
  // The pen reaches 9 after three glyphs: the third starts at 6 (clipped), a fourth is never tried.
  SFont_Write(dst.get(), font.get(), 0, 0, "!!!!");
  EXPECT_EQ(InkColumns(dst.get(), 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Each width is halved on its own: 320 / 2 - 101 / 2 = 160 - 50 = 110. Halving the difference
// would give (320 - 101) / 2 = 109. The glyph then spans 110..210.
TEST(SFont, WriteCenterHalvesEachWidth) {
  FontPtr font(MakeBlockFont({101}, {101}));
  SurfacePtr dst = BlankSurface(320, 10);
  SFont_WriteCenter(dst.get(), font.get(), 0, "!");
  const std::vector<int> ink = InkColumns(dst.get(), 0);
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.front(), 110);
  EXPECT_EQ(ink.back(), 210);
}

// The red colour mod on the sheet comes out as a red, fully opaque pixel on the target.
TEST(SFont, TintComesFromTheSheetsColourModulation) {
  FontPtr font = ThreeGlyphs();
  SurfacePtr dst = BlankSurface(10, 10);
  SDL_SetSurfaceColorMod(font->Surface, 255, 0, 0);
  SFont_Write(dst.get(), font.get(), 0, 0, "!");
  SDL_SetSurfaceColorMod(font->Surface, 255, 255, 255);
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<Uint32*>(dst->pixels)[0], dst->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 255);
}

// Run k covers only column 2k, and its bounds are stored as start and end: 0 and 1 for the first
// run. Of the 300 runs, only kSFontMaxRuns are stored, and MaxX is the sheet's last column, 599.
TEST(SFont, MarkerScanRecordsRunsFromColumnZeroAndKeepsAtMostTheTable) {
  // 300 one-pixel magenta runs, every second column, the first at x = 0.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 600, 4, 32, SDL_PIXELFORMAT_RGBA8888);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
  for (int k = 0; k < 300; ++k) {
    SDL_Rect r{2 * k, 0, 1, 1};
    SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, 255, 0, 255, 255));
  }
  FontPtr font(SFont_InitFont(sheet));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Bounds[0], 0);
  EXPECT_EQ(font->Bounds[1], 1);
  EXPECT_EQ(font->BoundsCount, 2 * kSFontMaxRuns);
  EXPECT_EQ(font->Bounds[2 * kSFontMaxRuns - 1], 2 * (kSFontMaxRuns - 1) + 1);
  EXPECT_EQ(font->MaxX, 599);
  // '~' is glyph 93, well inside the table: a one-pixel advance like every cell here.
  EXPECT_EQ(SFont_TextWidth(font.get(), "~"), 1);
}

// Each of the first four calls changes one argument from the accepted last call: 32 instead of 33,
// 0 instead of 1, 0 instead of 8, or null pixels. Each of them returns null.
TEST(SFont, InitFontDirectRefusesBadArguments) {
  const uint8_t pixels[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const int srcX[1] = {0}, srcWidth[1] = {1}, cellWidth[1] = {1};
  EXPECT_EQ(SFont_InitFontDirect(pixels, 1, srcX, srcWidth, cellWidth, 32, 1, 8, 255, 255, 255), nullptr);
  EXPECT_EQ(SFont_InitFontDirect(pixels, 1, srcX, srcWidth, cellWidth, 33, 0, 8, 255, 255, 255), nullptr);
  EXPECT_EQ(SFont_InitFontDirect(pixels, 1, srcX, srcWidth, cellWidth, 33, 1, 0, 255, 255, 255), nullptr);
  EXPECT_EQ(SFont_InitFontDirect(nullptr, 1, srcX, srcWidth, cellWidth, 33, 1, 8, 255, 255, 255), nullptr);
  FontPtr font(SFont_InitFontDirect(pixels, 1, srcX, srcWidth, cellWidth, 33, 1, 8, 255, 255, 255));
  EXPECT_TRUE(font);
}

// Each built-in PNG decodes to its stated size and yields 94 marker runs. Each glyph advances
// pitch - 2, and the text height is the image height minus 1.
TEST(SFont, BuiltInFontsHaveTheirGeometry) {
  struct Case {
    BuiltinFont which;
    int width, height, pitch;
  } cases[] = {{BuiltinFont::Debug, 564, 8, 6}, {BuiltinFont::Newspaper, 940, 17, 10}};
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  for (const Case& c : cases) {
    const std::vector<unsigned char> png = BuiltinFontPng(c.which);
    SDL_Surface* s = LoadImageFromMemory(png.data(), png.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, c.width);
    EXPECT_EQ(s->h, c.height);
    FontPtr font(SFont_InitFont(s));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->BoundsCount, 2 * 94);
    EXPECT_EQ(SFont_TextHeight(font.get()), c.height - 1);
    EXPECT_EQ(SFont_TextWidth(font.get(), "AB"), 2 * (c.pitch - 2));
    // Glyph backgrounds must stay transparent once the font has switched the colour key off.
    SurfacePtr target = BlankSurface(64, c.height);
    SFont_Write(target.get(), font.get(), 0, 0, "A");
    int inked = 0;
    // Counts inked pixels over the glyph rows. A full (pitch - 2) x (height - 1) block would mean
    // the cell background was drawn opaque.
    for (int y = 0; y < c.height - 1; ++y) inked += static_cast<int>(InkColumns(target.get(), y).size());
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, (c.pitch - 2) * (c.height - 1)) << "glyph cell drawn opaque";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
