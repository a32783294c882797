/*
 * Turns the glyph tables stored in the game's Amiga or unpacked DOS executable into SFont fonts.
 * Each loader has its format reader fill a glyph record, then passes that record's pixel strip,
 * source x, source widths and cell widths to SFont_InitFontDirect, starting at character 33 ('!').
 * The Amiga loader logs the reason each time it gives up, while the DOS loader returns null
 * without a log line.
 */
#include "data/exe_font.h"

#include <SDL.h>

#include <algorithm>

#include "data/formats/amiga_exe_font.h"
#include "data/formats/dos_exe_font.h"
#include "gfx/sfont.h"

SFont_Font* LoadAmigaExeFont(const std::vector<uint8_t>& exe, bool secondGame) {
  AmigaExeFontGlyphs g;
  if (!ReadAmigaExeFont(exe, secondGame, &g)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Amiga exe too small for embedded font (have %zu, need %zu), keeping embedded font",
                exe.size(), AmigaExeFontNeed(secondGame));
    return nullptr;
  }
  // Zeroed tables make a font in which nothing draws: as good as none.
  if (std::all_of(g.cellWidth.begin(), g.cellWidth.end(), [](int w) { return w == 0; })) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Amiga exe font has no glyphs, keeping embedded font");
    return nullptr;
  }
  SFont_Font* font =
      SFont_InitFontDirect(g.pixels.data(), kAmigaFontStride, g.srcX.data(), g.srcWidth.data(),
                           g.cellWidth.data(), 33, kAmigaFontGlyphs, kAmigaFontRows, 255, 255, 255);
  if (!font) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "SFont_InitFontDirect failed for Amiga font, keeping embedded font");
  }
  return font;
}

SFont_Font* LoadDosExeFont(const std::vector<uint8_t>& exe, int segment, int offset) {
  DosExeFontGlyphs g;
  if (!ReadDosExeFont(exe, segment, offset, &g)) return nullptr;
  SFont_Font* font =
      SFont_InitFontDirect(g.pixels.data(), kDosFontStride, g.srcX.data(), g.srcWidth.data(),
                           g.cellWidth.data(), 33, kDosFontGlyphs, kDosFontRows, 255, 255, 255);
  // Replaces the space width the font was built with by the value read from the executable.
  if (font) font->SpaceWidth = g.spaceWidth;
  return font;
}
