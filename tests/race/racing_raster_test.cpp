/*
 * Checks the race view's drawing primitives on a fixture-built race object: single pixels written
 * through any surface format, picture rectangles placed by their anchors and clipped, polygons and
 * lines cut to a rectangle, the view clear, and the second game's per-frame palette. Each test
 * calls Make first, paints the 320 x 120 view with Fill, draws, then inspects it through Pixel,
 * CountOf and ColumnsOf. The palette test shows that Hm2PaletteColor answers from what
 * FetchFramePalette last read.
 */
#include <gtest/gtest.h>

#include "race/racing_fixture.h"

namespace {

using RacingRaster = RacingTest;

constexpr uint32_t kRed = 0xFF0000FFu;

TEST_F(RacingRaster, APixelGoesIntoAnySurfaceByItsFormatsShifts) {
  Make(0);
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* bgr = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_BGR24);
  for (SDL_Surface* s : {argb, bgr}) {
    racing->PutPixel(s, 2, 1, 0x80332211u);
    racing->PutPixel(s, 4, 1, kRed);  // outside
    uint8_t r, g, b, a;
    // Pixel (2, 1) lies one pitch down and two pixels across: pitch + 8 bytes in ARGB8888, pitch +
    // 6 in BGR24.
    const uint8_t* p = static_cast<uint8_t*>(s->pixels) + s->pitch + 2 * s->format->BytesPerPixel;
    uint32_t v = 0;
    // v starts at zero, so a three-byte pixel leaves its fourth byte clear.
    SDL_memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
    // BGR24 has no alpha channel, so SDL_GetRGBA reports it as opaque.
    EXPECT_EQ(a, s == argb ? 0x80 : 0xFF);
    SDL_FreeSurface(s);
  }
  Fill(0);
  // (319, 119) is the view's last pixel; the next three calls land one past its width, one past
  // its height and on no surface, so exactly one red pixel results.
  racing->PutPixel(racing->GetViewSurface(), 319, 119, kRed);
  racing->PutPixel(racing->GetViewSurface(), 320, 0, kRed);
  racing->PutPixel(racing->GetViewSurface(), 0, 120, kRed);
  racing->PutPixel(nullptr, 0, 0, kRed);
  EXPECT_EQ(CountOf(kRed), 1);
  EXPECT_EQ(Pixel(319, 119), kRed);
}

TEST_F(RacingRaster, APictureRectangleLandsByItsAnchorsAndIsCut) {
  Make(0);
  // 16 x 8, opaque red but for a transparent column 3 and a half-transparent column 5.
  Bitmap picture = MakeBitmap(16, 8, [](int x, int) { return x == 3 ? 0u : x == 5 ? 0x800000FFu : kRed; });
  struct Case {
    const char* name;
    int x, y;
    bool right, bottom;
    int srcX, srcY, srcW, srcH;
    int left, top, width, height;  // the rectangle of view pixels written
    int written;                   // less the transparent column where it falls inside
  };
  // Counts subtract column 3 only when it lands in view. The whole picture gives 16 * 8 - 8 = 120.
  // Placed at (310, 116) it keeps 10 x 4 = 40 - 4 = 36. Anchored right at 10, column 3 falls at
  // -3, off the view, so 10 * 8 = 80.
  const Case cases[] = {
      {"whole picture", 100, 50, false, false, 0, 0, 0, 0, 100, 50, 16, 8, 120},
      {"part", 100, 50, false, false, 4, 2, 3, 4, 100, 50, 3, 4, 12},
      {"source beyond the width: one column", 100, 50, false, false, 40, 0, 5, 8, 100, 50, 1, 8, 8},
      {"anchored right at 10: columns -6..9", 10, 50, true, false, 0, 0, 16, 8, 0, 50, 10, 8, 80},
      {"anchored at the bottom", 100, 50, false, true, 0, 0, 0, 0, 100, 42, 16, 8, 120},
      {"cut by the view's edges", 310, 116, false, false, 0, 0, 0, 0, 310, 116, 10, 4, 36},
  };
  for (const Case& c : cases) {
    Fill(kBlack);
    racing->BlitSprite(&picture, c.x, c.y, c.right, c.bottom, c.srcX, c.srcY, c.srcW, c.srcH);
    int written = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 320; ++x)
        if (Pixel(x, y) != kBlack) {
          ++written;
          EXPECT_TRUE(x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height)
              << c.name << " wrote " << x << "," << y;
        }
    EXPECT_EQ(written, c.written) << c.name;
  }
  Fill(kBlack);
  racing->BlitSprite(&picture, 0, 10, false, false, 0, 0, 0, 0);
  EXPECT_EQ(Pixel(3, 10), kBlack);
  EXPECT_EQ(Pixel(5, 10), 0x800000FFu);  // stored with its alpha, not blended
  Bitmap empty;
  // Neither call is checked; both only have to return.
  racing->BlitSprite(&empty, 0, 0, false, false, 0, 0, 0, 0);
  racing->BlitSprite(nullptr, 0, 0, false, false, 0, 0, 0, 0);
}

TEST_F(RacingRaster, PolygonsLinesAndTheClearStayInsideTheirRectangles) {
  Make(0);
  Fill(0);
  const int xs[3] = {-50, 400, 160};
  const int ys[3] = {-20, -20, 200};
  racing->FillPolygon(xs, ys, 3, kRed);
  // The fill's default rectangle covers rows 4..85: row 4 is filled across all 320 columns, and
  // rows 3 and 86 stay empty.
  EXPECT_TRUE(ColumnsOf(3, kRed).empty());
  EXPECT_EQ(ColumnsOf(4, kRed).size(), 320u);
  EXPECT_FALSE(ColumnsOf(85, kRed).empty());
  EXPECT_TRUE(ColumnsOf(86, kRed).empty());
  const SDL_Rect strip{242, 8, 76, 22};
  Fill(0);
  // The strip lies wholly inside the triangle, so all 76 * 22 pixels are filled.
  racing->FillPolygon(xs, ys, 3, kRed, &strip);
  EXPECT_EQ(CountOf(kRed), 76 * 22);
  Fill(0);
  const int line[4] = {0, 4, 1000, 4};
  racing->DrawLine(line, kRed, SDL_Rect{0, 4, 320, 82});
  EXPECT_EQ(CountOf(kRed), 320);
  racing->ClearView();
  EXPECT_EQ(CountOf(kBlack), 320 * 120);
}

TEST_F(RacingRaster, TheSecondGamesPaletteIsReadOncePerFrameWithAFallback) {
  Make(1);
  std::vector<uint16_t> palette(32, 0);
  palette[17] = 0x0F80;
  assets.GetGameFiles(1).exePalettes = {std::vector<uint16_t>(32, 0), palette};
  racing->FetchFramePalette();
  EXPECT_EQ(racing->Hm2PaletteColor(17, kRed), Rgb(255, 136, 0));
  // Indices outside the 32 entries fall back to the given colour.
  EXPECT_EQ(racing->Hm2PaletteColor(40, kRed), kRed);
  EXPECT_EQ(racing->Hm2PaletteColor(-1, kRed), kRed);
  // A change of the palette shows from the next frame on.
  palette[17] = 0x000F;
  assets.GetGameFiles(1).exePalettes[1] = palette;
  // The edited palette is not seen until the next fetch.
  EXPECT_EQ(racing->Hm2PaletteColor(17, kRed), Rgb(255, 136, 0));
  racing->FetchFramePalette();
  EXPECT_EQ(racing->Hm2PaletteColor(17, kRed), Rgb(0, 0, 255));
}

}  // namespace
