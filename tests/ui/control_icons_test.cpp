/*
 * Checks the control-icon helpers. The tests cover the two icon sheets and their grid of 16-pixel
 * cells, strips built from keyboard and controller cells with gaps between them, the null result
 * when nothing draws, logging of cells that fall past a sheet, and the two-colour recolouring.
 * Pixels are read directly from 32-bit surfaces through PixelOf and Count.
 */
#include "ui/control_icons.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"

namespace {

// Assumes 4 bytes per pixel. The surface is locked only while the pixel word is read.
SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  SDL_LockSurface(s);
  const Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_UnlockSurface(s);
  SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

// How many pixels of the 16x16 slot are opaque, and whether every one is light or dark.
struct Slot {
  int opaque = 0;
  int light = 0;
  int dark = 0;
};
// Fully transparent pixels are skipped. Light and dark count only exact matches, so light plus
// dark equal to opaque means no other colour remains in the slot.
Slot Count(SDL_Surface* s, int slot, SDL_Color light, SDL_Color dark) {
  Slot out;
  for (int y = 0; y < 16; ++y) {
    for (int x = slot * 16; x < slot * 16 + 16; ++x) {
      const SDL_Color c = PixelOf(s, x, y);
      if (c.a == 0) continue;
      ++out.opaque;
      if (c == light) ++out.light;
      if (c == dark) ++out.dark;
    }
  }
  return out;
}

class ControlIconsTest : public gfxtest::RenderTest {};

TEST_F(ControlIconsTest, SheetsHaveThePartSizesAndCellsTileThem) {
  SDL_Surface* keys = GetIconSheet(0);
  SDL_Surface* pads = GetIconSheet(1);
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(pads, nullptr);
  EXPECT_EQ(keys->w, 192);
  EXPECT_EQ(keys->h, 112);
  EXPECT_EQ(pads->w, 192);
  EXPECT_EQ(pads->h, 96);
  EXPECT_EQ(GetIconSheet(5), pads);
  // With 12 cells to each 192-pixel row, cell 53 is row 4, column 5, which gives x 80 and y 64.
  const SDL_Rect r = CellRect(53);
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.y, 64);
  EXPECT_EQ(r.w, 16);
  EXPECT_EQ(r.h, 16);
}

TEST_F(ControlIconsTest, StripCellsSideBySideWithGapsAndTwoColours) {
  const SDL_Color grey{144, 144, 144, 255};
  const SDL_Color pale{209, 209, 209, 255};
  // Esc, a gap, the controller's X.
  SDL_Surface* strip =
      MakeIconStrip({icons::KeyCell(52), icons::KeyCell(-1), icons::PadCell(1)}, 0xff909090, 0xffd1d1d1);
  ASSERT_NE(strip, nullptr);
  // Three slots of 16 make the strip 48 wide. The gap keeps its slot.
  EXPECT_EQ(strip->w, 48);
  EXPECT_EQ(strip->h, 16);
  for (int slot : {0, 2}) {
    const Slot s = Count(strip, slot, grey, pale);
    EXPECT_GT(s.light, 40) << slot;  // the white cap became grey
    EXPECT_GT(s.dark, 20) << slot;   // the black outline and label became pale
    EXPECT_EQ(s.light + s.dark, s.opaque) << slot;
  }
  // The gap's slot stays fully transparent.
  EXPECT_EQ(Count(strip, 1, grey, pale).opaque, 0);
  SDL_FreeSurface(strip);

  // The pause banner's icon: white caps, black labels.
  strip = MakeIconStrip({icons::PadCell(14)}, 0xffffffff, 0xff000000);
  ASSERT_NE(strip, nullptr);
  const Slot s = Count(strip, 0, {255, 255, 255, 255}, {0, 0, 0, 255});
  EXPECT_EQ(s.light + s.dark, s.opaque);
  EXPECT_GT(s.dark, 0);
  SDL_FreeSurface(strip);
}

TEST_F(ControlIconsTest, NothingToDrawGivesNull) {
  EXPECT_EQ(MakeIconStrip({}, 0xffffffff, 0xff000000), nullptr);
  EXPECT_EQ(MakeIconStrip({icons::KeyCell(-1), icons::PadCell(-3)}, 0xffffffff, 0xff000000), nullptr);
}

TEST_F(ControlIconsTest, CellsOffTheSheetAreLoggedAndLeftEmpty) {
  LogCapture log;
  // Cell 84 is one row below the keyboard sheet; 72 is below the controller sheet.
  EXPECT_EQ(MakeIconStrip({icons::KeyCell(84)}, 0xffffffff, 0xff000000), nullptr);
  EXPECT_EQ(log.Count("control_icons: cell 84 is off the sheet"), 1);
  // The off-sheet cell still takes its slot and leaves it empty, so the strip is not null while
  // another cell draws.
  SDL_Surface* strip = MakeIconStrip({icons::PadCell(72), icons::KeyCell(83)}, 0xffffffff, 0xff000000);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(log.Count("control_icons: cell 72 is off the sheet"), 1);
  EXPECT_EQ(Count(strip, 0, {}, {}).opaque, 0);
  EXPECT_GT(Count(strip, 1, {}, {}).opaque, 0);  // the last blank cap of the keyboard
  SDL_FreeSurface(strip);
}

// A red value of 128 or more takes the first colour and anything below takes the second. Alpha 0
// stays transparent, and every other alpha becomes 255, as the first pixel's alpha 10 shows.
TEST_F(ControlIconsTest, RecolourSplitsAtRed128AndKeepsTransparency) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto* px = static_cast<Uint32*>(s->pixels);
  px[0] = SDL_MapRGBA(s->format, 128, 0, 0, 10);
  px[1] = SDL_MapRGBA(s->format, 127, 255, 255, 255);
  px[2] = SDL_MapRGBA(s->format, 255, 255, 255, 0);
  px[3] = SDL_MapRGBA(s->format, 200, 10, 10, 255);
  // Colours are packed red first: 0x00332211 is (17, 34, 51).
  RecolorStrip(s, 0x00332211, 0xff0a0b0c);
  EXPECT_EQ(PixelOf(s, 0, 0), (SDL_Color{17, 34, 51, 255}));
  EXPECT_EQ(PixelOf(s, 1, 0), (SDL_Color{12, 11, 10, 255}));
  EXPECT_EQ(PixelOf(s, 2, 0).a, 0);
  EXPECT_EQ(PixelOf(s, 3, 0), (SDL_Color{17, 34, 51, 255}));
  SDL_FreeSurface(s);
}

}  // namespace
