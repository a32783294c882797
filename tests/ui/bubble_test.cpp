#include "ui/bubble.h"

#include <gtest/gtest.h>

#include <string>

#include "data/asset_manager.h"
#include "support/synthetic_game_data.h"
#include "support/ui_fixture.h"

namespace {

// now_ is the game clock, which stands still while the game is paused.
class BubbleTest : public uitest::UiTest {};

TEST_F(BubbleTest, TextBlockGrowsNineRowsALine) {
  Bubble bubble("One\nTwo\nThree", 0, false);
  EXPECT_EQ(bubble.GetTextRect().h, 3 * 9 + 6);
  EXPECT_EQ(bubble.GetTextRect().y, 30);
  Bubble trailing("One\n", 2, false);
  EXPECT_EQ(trailing.GetTextRect().h, 9 + 6);
  EXPECT_EQ(trailing.GetTextRect().y, 20);
  Bubble empty("", 7, false);  // any other style is style 0
  EXPECT_EQ(empty.GetTextRect().h, 9 + 6);
  EXPECT_EQ(empty.GetTextRect().y, 30);
}

TEST_F(BubbleTest, HidesItselfAfterFiveSecondsOfGameTime) {
  Bubble bubble("Hi", 0, true);
  now_ += 5000;
  bubble.Draw();
  EXPECT_TRUE(bubble.IsVisible());
  now_ += 1;
  bubble.Draw();
  EXPECT_FALSE(bubble.IsVisible());
  bubble.SetVisible(true);  // shown again: a new five seconds
  now_ += 4000;
  bubble.Draw();
  EXPECT_TRUE(bubble.IsVisible());
}

TEST_F(BubbleTest, WithoutItsBalloonPictureTheTextTakesItsOwnWidth) {
  // No game pictures: the balloon is missing, as it is for the second game without the first.
  Bubble bubble("Hello\nHi", 0, true);
  const int block = SFont_TextWidth(font_, "Hello") + 2;
  EXPECT_EQ(bubble.GetTextRect().w, block);
  EXPECT_EQ(bubble.GetTextRect().x, 80 - block / 2);
  ClearTo(255, 255, 255);
  bubble.Draw();
  bool ink = false;
  const gfxtest::Image img = ReadBack();
  for (int x = 0; x < 320; ++x) ink = ink || img.At(x, 30 + 6 + 2) == gfxtest::Rgb(0, 0, 0);
  EXPECT_TRUE(ink);
}

// A text wider than twice the balloon's x, centred on the missing balloon, would start left of the
// screen in black on whatever lies under it.
TEST_F(BubbleTest, WithoutItsBalloonPictureTheTextStaysOnTheScreenOnWhite) {
  const std::string line(40, 'M');
  Bubble bubble(line, 0, true);
  const SDL_Rect r = bubble.GetTextRect();
  ASSERT_GT(r.w, 2 * 80);
  EXPECT_EQ(r.x, 0);
  ClearTo(0, 0, 0);
  bubble.Draw();
  const gfxtest::Image img = ReadBack();
  EXPECT_EQ(img.At(0, 30), gfxtest::Rgb(255, 255, 255));
  EXPECT_EQ(img.At(r.w - 1, 30 + r.h - 1), gfxtest::Rgb(255, 255, 255));
  int ink = 0;
  for (int x = 0; x < r.w; ++x) ink += img.At(x, 30 + 6 + 3) == gfxtest::Rgb(0, 0, 0);
  EXPECT_GT(ink, 40);
}

// The first game's balloons: a text wider than its balloon is centred on it, unless centring would
// take it past the screen's right edge, where it ends at the edge instead. (Past the left edge it
// stands at x 0, as the bare text does without a balloon.)
TEST_F(BubbleTest, OverItsBalloonTheTextStaysOnTheScreen) {
  AssetManager assets;
  assets.Init(CachedSyntheticGameDir(0, false), true, 0, false);
  UiServices services = GetUiServices();
  services.assets = &assets;
  SetUiServices(services);
  const int balloonX[] = {80, 72, 80};
  for (int style = 0; style < 3; ++style) {
    SCOPED_TRACE(style);
    const int balloonW = Bubble("", style, false).GetTextRect().w;
    ASSERT_GT(balloonW, 2) << "the balloon's picture is there";
    const int glyph = SFont_TextWidth(font_, "M");
    // Wider than the balloon by two glyphs, then nearly as wide as the screen.
    const std::string fits(static_cast<size_t>(balloonW / glyph + 2), 'M');
    const std::string wide(static_cast<size_t>((320 - 20) / glyph), 'M');
    const int fitsW = SFont_TextWidth(font_, fits.c_str()) + 2;
    const int wideW = SFont_TextWidth(font_, wide.c_str()) + 2;
    ASSERT_LE(balloonX[style] - (fitsW - balloonW) / 2 + fitsW, 320);
    ASSERT_GT(balloonX[style] - (wideW - balloonW) / 2 + wideW, 320);

    EXPECT_EQ(Bubble("Hi", style, false).GetTextRect().x, balloonX[style]);
    EXPECT_EQ(Bubble(fits, style, false).GetTextRect().x, balloonX[style] - (fitsW - balloonW) / 2);
    const SDL_Rect r = Bubble("Hi\n" + wide, style, false).GetTextRect();
    EXPECT_EQ(r.x, 320 - wideW);
    EXPECT_EQ(r.w, wideW);
  }
  services.assets = nullptr;
  SetUiServices(services);
}

}  // namespace
