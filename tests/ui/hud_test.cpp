/*
 * Checks the status bar that HUD draws over rows 190 to 199: where the bankroll and the message
 * ink lands, how SetText and Clear change what Draw writes, and which colours the bar takes.
 * Colours come from the palette indices or, in DOS art, from fixed defaults. The fixture's
 * bankroll_ feeds the figure Draw writes, and the two helpers scan the frame ReadBack returns for
 * kInk.
 */
#include "ui/hud.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ui_fixture.h"
#include "ui/game_palette_color.h"

namespace {

using gfxtest::Rgb;

// The palette's text colour: not white, so untinted (white) glyphs do not pass for it.
const SDL_Color kInk = Rgb(255, 255, 85);

class HudTest : public uitest::UiTest {
 protected:
  // Rightmost inked column of the bar left of x = 100 (the bankroll's end).
  int BankrollEnd() {
    const gfxtest::Image img = ReadBack();
    // Starts at -1, so a bar with no ink left of x = 100 reports -1; any inked pixel in rows 191
    // to 199 can push the result right.
    int end = -1;
    for (int y = 191; y < 200; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (img.At(x, y) == kInk) end = std::max(end, x);
      }
    }
    return end;
  }
  int FirstInkFrom(int from) {
    const gfxtest::Image img = ReadBack();
    // Goes column by column, so the first hit is the leftmost inked column at or right of from;
    // returns -1 when there is none.
    for (int x = from; x < 320; ++x) {
      for (int y = 191; y < 200; ++y) {
        if (img.At(x, y) == kInk) return x;
      }
    }
    return -1;
  }

  // Index 1 is the bar's blue and index 2 the ink, matching HUD(palette_, 1, 2) below.
  std::vector<HmLibColor> palette_ = {{0, 0, 0, 255}, {0, 0, 170, 255}, {kInk.r, kInk.g, kInk.b, 255}};
};

TEST_F(HudTest, BankrollAndMessageAndTheirRewrite) {
  HUD hud(palette_, 1, 2);
  hud.SetVisible(true);
  bankroll_ = 5;
  hud.SetMessage("Garage");
  hud.Draw();
  // The bar fills rows 190 to 199 across all 320 columns and leaves row 189 as it was cleared.
  EXPECT_EQ(PixelAt(0, 190), Rgb(0, 0, 170));
  EXPECT_EQ(PixelAt(319, 199), Rgb(0, 0, 170));
  EXPECT_EQ(PixelAt(0, 189), Rgb(0, 0, 0));
  // "Bankroll" starts with B's stem at x 2; the message at x 100.
  EXPECT_EQ(FirstInkFrom(0), 2);
  EXPECT_EQ(FirstInkFrom(98), 100);
  const int shortEnd = BankrollEnd();
  bankroll_ = -12345;
  hud.Draw();
  // -12345 needs more characters than 5, so the bankroll's ink ends further right while the
  // message still starts at x 100.
  EXPECT_GT(BankrollEnd(), shortEnd);
  EXPECT_EQ(FirstInkFrom(98), 100);
  EXPECT_EQ(hud.GetMessage(), "Garage");
  // After SetText the bankroll is not written again.
  hud.SetText("Cruising in town...");
  hud.Draw();
  const int textOnly = BankrollEnd();
  bankroll_ = 7;
  hud.Draw();
  EXPECT_EQ(BankrollEnd(), textOnly);
  // Passing the message's own buffer back in must keep the text intact.
  hud.SetMessage(hud.GetMessage().c_str());
  EXPECT_EQ(hud.GetMessage(), "Garage");
}

TEST_F(HudTest, ClearAloneChangesNothingVisibleAndHiddenBarsDrawNothing) {
  HUD hud(palette_, 1, 2);
  hud.SetVisible(true);
  hud.SetMessage("Hover");
  hud.Draw();
  const gfxtest::Image before = ReadBack();
  hud.Clear();
  hud.Draw();
  // Clear followed by Draw leaves the frame identical, pixel for pixel.
  EXPECT_EQ(ReadBack().rgba, before.rgba);
  HUD hidden(palette_, 1, 2);
  ClearTo(0, 0, 0);
  // A HUD that was never made visible draws nothing over the black clear.
  hidden.Draw();
  EXPECT_EQ(PixelAt(0, 195), Rgb(0, 0, 0));
}

TEST_F(HudTest, ColoursFromThePaletteOrTheDosDefaults) {
  struct Case {
    bool dos;
    int background, text;
    SDL_Color bar, ink;
  } cases[] = {
      {false, 1, 2, Rgb(0, 0, 170), kInk},
      {false, 59, 31, Rgb(0, 0, 0), Rgb(255, 255, 255)},  // outside the palette
      {true, 1, 2, Rgb(85, 85, 85), Rgb(255, 85, 85)},
  };
  for (const Case& c : cases) {
    // &c - cases is the case's index, so a failure names which case failed.
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    // Indices 59 and 31 lie past the three palette entries and fall back to a black bar with white
    // ink; in DOS art, indices 1 and 2 give (85, 85, 85) and (255, 85, 85) instead of the
    // palette's entries.
    SetDosArt(c.dos, false);
    HUD hud(palette_, c.background, c.text);
    EXPECT_EQ(hud.GetBackgroundColor(), c.bar);
    EXPECT_EQ(hud.GetTextColor(), c.ink);
    hud.SetVisible(true);
    hud.SetMessage("Garage");
    ClearTo(0, 128, 0);
    hud.Draw();
    EXPECT_EQ(PixelAt(0, 190), c.bar);
    EXPECT_EQ(PixelAt(2, 193), c.ink);  // the stem of "Bankroll"'s B
  }
}

TEST_F(HudTest, GamePaletteColorFirstGameTableAndSecondGameEgaColours) {
  struct Case {
    int index;
    SDL_Color first, second;
  } cases[] = {
      {1, Rgb(0, 0, 0), Rgb(0, 0, 0)},
      {4, Rgb(255, 255, 255), Rgb(255, 255, 255)},
      {5, Rgb(170, 170, 170), Rgb(170, 170, 170)},
      {9, Rgb(0, 170, 0), Rgb(0, 170, 0)},
      {13, Rgb(85, 255, 85), Rgb(85, 255, 85)},
      {15, Rgb(255, 255, 85), Rgb(255, 255, 85)},
      {2, Rgb(85, 85, 85), Rgb(85, 85, 85)},
      {8, Rgb(0, 170, 170), Rgb(0, 0, 170)},
      {14, Rgb(170, 85, 0), Rgb(170, 85, 0)},
      {-1, Rgb(0, 0, 0), Rgb(0, 0, 0)},
      {16, Rgb(0, 0, 0), Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // The second flag picks the second game's table; among these cases the two differ only at
    // index 8, and -1 and 16 give black in both.
    SetDosArt(true, false);
    EXPECT_EQ(GamePaletteColor(c.index), c.first) << c.index;
    SetDosArt(true, true);
    EXPECT_EQ(GamePaletteColor(c.index), c.second) << c.index;
  }
  // DOS art is switched off again so later tests start with the palette colours.
  SetDosArt(false, false);
}

}  // namespace
