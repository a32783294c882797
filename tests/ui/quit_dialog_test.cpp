/*
 * Checks the quit-confirm dialog returned by QuitConfirmDialog and the pause banner from
 * MakePauseBanner and DrawPauseBanner. The dialog tests open the dialog with pointers to the
 * fixture's two flags. They then either feed it events and read the flags back, or draw it over a
 * banded scene and compare pixels and a golden picture. The banner test measures the banner
 * surface's alpha directly, then draws the banner over white and over the scene. TearDown releases
 * both shared objects before the base fixture tears down.
 */
#include "ui/quit_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "support/golden.h"
#include "support/ui_fixture.h"
#include "ui/pause_banner.h"

namespace {

using gfxtest::Rgb;
using uitest::Key;
using uitest::Mouse;

class QuitDialogTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    // The dialog and the banner are released before the base fixture's own TearDown runs.
    ReleaseQuitConfirmDialog();
    ReleasePauseBanner();
    uitest::UiTest::TearDown();
  }

  // A stand-in for a scene: coloured bands, so that the veil and the dialog's edges show.
  void DrawScene() {
    // Ten 20-pixel bands fill rows 0 to 199; band 3, for example, covers rows 60 to 79 in colour
    // (100, 90, 155).
    for (int band = 0; band < 10; ++band) {
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(40 + band * 20), 90,
                             static_cast<Uint8>(200 - band * 15), 255);
      SDL_Rect r{0, band * 20, 320, 20};
      SDL_RenderFillRect(renderer_, &r);
    }
  }

  // The dialog writes these flags through the pointers it is given; each case sets them back to
  // open and not quitting.
  bool dialogOpen_ = true;
  bool quit_ = false;
};

TEST_F(QuitDialogTest, ButtonsKeysAndOutsideClicks) {
  // Each case gives the events, delivered in order, and the flag values expected after them.
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    bool open, quit;
  } cases[] = {
      {"enter quits", {Key(SDLK_RETURN)}, false, true},
      {"escape forgets it", {Key(SDLK_ESCAPE)}, false, false},
      {"quit button",
       {Mouse(SDL_MOUSEBUTTONDOWN, 100, 108), Mouse(SDL_MOUSEBUTTONUP, 100, 108)},
       false,
       true},
      {"forget it button",
       {Mouse(SDL_MOUSEBUTTONDOWN, 200, 108), Mouse(SDL_MOUSEBUTTONUP, 200, 108)},
       false,
       false},
      {"click outside", {Mouse(SDL_MOUSEBUTTONDOWN, 240, 100)}, false, false},
      {"click inside the box", {Mouse(SDL_MOUSEBUTTONDOWN, 239, 80)}, true, false},
      {"other keys", {Key(SDLK_a)}, true, false},
  };
  for (const Case& c : cases) {
    // The dialog comes from the same call every time, so the flags must be reset before each case
    // or one case's result would carry into the next.
    dialogOpen_ = true;
    quit_ = false;
    Dialog* dialog = QuitConfirmDialog(&dialogOpen_, &quit_);
    // A second call with null pointers is expected to return the dialog already made.
    EXPECT_EQ(QuitConfirmDialog(nullptr, nullptr), dialog);
    dialog->Show();
    for (const SDL_Event& e : c.events) dialog->HandleEvent(e);
    EXPECT_EQ(dialogOpen_, c.open) << c.name;
    EXPECT_EQ(quit_, c.quit) << c.name;
    // Each case hides the dialog, so the next case's Show starts from a hidden dialog.
    dialog->Hide();
  }
}

TEST_F(QuitDialogTest, RendersAsTheGoldenPicture) {
  Dialog* dialog = QuitConfirmDialog(&dialogOpen_, &quit_);
  dialog->Show();
  DrawScene();
  dialog->Draw();
  const gfxtest::Image frame = ReadBack();
  // The box, its white outline and the default button's white outline.
  EXPECT_EQ(frame.At(81, 78), Rgb(255, 255, 255));
  EXPECT_EQ(frame.At(120, 80), Rgb(144, 144, 144));
  EXPECT_EQ(frame.At(89, 102), Rgb(255, 255, 255));
  EXPECT_EQ(frame.At(167, 102), Rgb(0, 0, 0));
  // Rows 77 and 60 both lie in band 3, so equal pixels show that whatever covers the scene outside
  // the box is even right up to its edge.
  EXPECT_EQ(frame.At(79, 77), frame.At(79, 60));
  golden::ExpectMatchesGolden("ui", "quit_dialog", "over_the_scene", frame.rgba, frame.width, frame.height);
}

TEST_F(QuitDialogTest, DosPicturesRecolourTheDialog) {
  SetDosArt(true, false);
  Dialog* dialog = QuitConfirmDialog(&dialogOpen_, &quit_);
  dialog->Show();
  dialog->Draw();
  EXPECT_EQ(PixelAt(120, 80), Rgb(255, 255, 255));   // scheme 7: white box
  EXPECT_EQ(PixelAt(81, 78), Rgb(0, 0, 0));          // black outline
  EXPECT_EQ(PixelAt(100, 112), Rgb(170, 170, 170));  // grey buttons in palette colour 5
  EXPECT_EQ(PixelAt(89, 102), Rgb(255, 255, 255));
  EXPECT_EQ(PixelAt(167, 102), Rgb(0, 0, 0));
}

TEST_F(QuitDialogTest, PauseBannerGeometryAndVeil) {
  // A null font gives no banner rather than a surface.
  EXPECT_EQ(MakePauseBanner(nullptr), nullptr);
  SDL_Surface* banner = MakePauseBanner(font_);
  ASSERT_NE(banner, nullptr);
  // An 8-pixel line, 6 pixels, then the 16-pixel row of the text with the controller's menu button.
  EXPECT_EQ(banner->w, 320);
  EXPECT_EQ(banner->h, 8 + 16 + 6);
  const int pausedW = SFont_TextWidth(font_, "PAUSED");
  const int beforeW = SFont_TextWidth(font_, "Press P or ");
  // This is the left edge of the centred second line, whose width is "Press P or " plus the
  // 16-pixel icon slot plus " to unpause".
  const int lineX = (320 - (beforeW + 16 + SFont_TextWidth(font_, " to unpause"))) / 2;
  // Takes the top byte of a 32-bit pixel as alpha; pitch / 4 turns the row stride from bytes into
  // pixels, so the surface must be locked while this reads it.
  auto alpha = [banner](int x, int y) {
    return static_cast<Uint32*>(banner->pixels)[y * (banner->pitch / 4) + x] >> 24;
  };
  int first = -1, last = -1;
  SDL_LockSurface(banner);
  // Only the top 8 rows are scanned, which hold the "PAUSED" line, for the leftmost and rightmost
  // columns with any ink.
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 8; ++y) {
      if (alpha(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    }
  }
  // The icon stands in its 16x16 slot after "Press P or ", opaque at its middle; the text sits centred
  // on it (8 + 6 + 4).
  int iconInk = 0;
  // Rows 14 to 29 are the 16-pixel text row that starts after the 8-pixel line and the 6-pixel
  // gap.
  for (int y = 14; y < 30; ++y)
    for (int x = lineX + beforeW; x < lineX + beforeW + 16; ++x) iconInk += alpha(x, y) ? 1 : 0;
  EXPECT_EQ(alpha(lineX + beforeW + 8, 22), 255u);
  EXPECT_GT(iconInk, 100);
  SDL_UnlockSurface(banner);
  SDL_FreeSurface(banner);
  // The ink must start exactly at the centred position of "PAUSED" and end before its right edge.
  EXPECT_EQ(first, (320 - pausedW) / 2);
  EXPECT_LT(last, (320 - pausedW) / 2 + pausedW);

  ClearTo(255, 255, 255);
  DrawPauseBanner();
  // 160 of 255 black over white leaves 95; the banner lies centred vertically at y 85.
  EXPECT_NEAR(PixelAt(5, 5).r, 95, 1);
  // The pixel just above the banner at y 84 matches the corner, so the veil is even around the
  // banner.
  EXPECT_EQ(PixelAt(first, 85 - 1).r, PixelAt(5, 5).r);
  DrawScene();
  DrawPauseBanner();
  const gfxtest::Image frame = ReadBack();
  golden::ExpectMatchesGolden("ui", "pause_banner", "over_the_scene", frame.rgba, frame.width, frame.height);
}

}  // namespace
