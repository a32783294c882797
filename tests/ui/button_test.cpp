/*
 * Draws Rectangle, Button and Checkbox widgets onto the fixture's render target and reads pixels
 * back. The tests check the outline inset, fill and outline colours under the default flag and DOS
 * art, label centring, image cropping, click rules and the pressed look. Mouse events go straight
 * to HandleEvent. A click is observed through the onClick callback or the checkbox's bound
 * boolean.
 */
#include "ui/button.h"

#include <gtest/gtest.h>

#include "support/ui_fixture.h"
#include "ui/checkbox.h"
#include "ui/rectangle.h"

namespace {

using gfxtest::Rgb;
using uitest::Mouse;

class ButtonTest : public uitest::UiTest {};

TEST_F(ButtonTest, RectangleOutlineSitsInsetFromTheEdge) {
  // The rect covers x 10 to 19 and y 10 to 15, with an outline inset of 1. The edge ring stays
  // fill colour, the outline ring runs from (11, 11) to (18, 14), and fill covers (12, 12) to (17,
  // 13) inside it.
  Rectangle framed({{10, 10, 10, 6}, Rgb(0, 0, 200), Rgb(255, 255, 0), 1});
  framed.Draw();
  EXPECT_EQ(PixelAt(10, 10), Rgb(0, 0, 200));  // outer ring: fill
  EXPECT_EQ(PixelAt(11, 11), Rgb(255, 255, 0));
  EXPECT_EQ(PixelAt(18, 14), Rgb(255, 255, 0));
  EXPECT_EQ(PixelAt(12, 12), Rgb(0, 0, 200));  // inside (2, 2, 6, 2)
  EXPECT_EQ(PixelAt(17, 13), Rgb(0, 0, 200));
  EXPECT_EQ(PixelAt(19, 15), Rgb(0, 0, 200));
  EXPECT_EQ(PixelAt(20, 16), Rgb(0, 0, 0));
  // With inset 0 on a 2x2 box, the outline covers all four pixels and no fill shows.
  Rectangle tiny({{50, 50, 2, 2}, Rgb(0, 0, 200), Rgb(255, 255, 0), 0});
  tiny.Draw();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(50 + i % 2, 50 + i / 2), Rgb(255, 255, 0));
  tiny.SetVisible(false);
  ClearTo(0, 0, 0);
  tiny.Draw();
  EXPECT_EQ(PixelAt(50, 50), Rgb(0, 0, 0));
}

// With DOS art, the standard grey 144 fill draws as 170 and a non-default button's outline draws
// black. Any other fill keeps both its colour and its configured blue outline. A default button's
// outline is white in all four combinations.
TEST_F(ButtonTest, OutlineAndFillFollowDefaultAndDosColours) {
  struct Case {
    bool dos, isDefault;
    SDL_Color fill;
    SDL_Color wantFill, wantOutline;
  } cases[] = {
      {false, false, Rgb(144, 144, 144), Rgb(144, 144, 144), Rgb(0, 0, 200)},
      {false, true, Rgb(144, 144, 144), Rgb(144, 144, 144), Rgb(255, 255, 255)},
      {true, false, Rgb(144, 144, 144), Rgb(170, 170, 170), Rgb(0, 0, 0)},
      {true, true, Rgb(144, 144, 144), Rgb(170, 170, 170), Rgb(255, 255, 255)},
      // Only the standard grey is recoloured with the DOS pictures.
      {true, false, Rgb(30, 60, 90), Rgb(30, 60, 90), Rgb(0, 0, 200)},
      {true, true, Rgb(30, 60, 90), Rgb(30, 60, 90), Rgb(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SetDosArt(c.dos, false);
    ButtonConfig config;
    config.rect = {20, 20, 40, 16};
    config.fillColor = c.fill;
    config.outlineColor = Rgb(0, 0, 200);
    config.isDefault = c.isDefault;
    Button button(config);
    // Clearing to (9, 9, 9) makes any pixel the button fails to paint stand out from every
    // expected colour.
    ClearTo(9, 9, 9);
    button.Draw();
    EXPECT_EQ(PixelAt(20, 20), c.wantFill) << c.dos << c.isDefault;
    EXPECT_EQ(PixelAt(21, 21), c.wantOutline) << c.dos << c.isDefault;
    EXPECT_EQ(PixelAt(30, 30), c.wantFill) << c.dos << c.isDefault;
  }
}

// The glyph covers x 28 to 31 and y 14 to 21. The checks one pixel outside the left, right and
// bottom edges see the default grey fill.
TEST_F(ButtonTest, LabelIsCentredInItsTextColour) {
  SFont_Font* block = gfxtest::MakeBlockFont({4}, {4});
  ButtonConfig config;
  config.rect = {10, 10, 40, 16};
  config.label = "!";
  config.font = block;
  config.textColor = Rgb(255, 0, 0);
  Button button(config);
  button.Draw();
  // x = 10 + (40 - 4) / 2, y = 10 + (16 - 8) / 2.
  EXPECT_EQ(PixelAt(28, 14), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(31, 21), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(27, 14), Rgb(144, 144, 144));
  EXPECT_EQ(PixelAt(32, 14), Rgb(144, 144, 144));
  EXPECT_EQ(PixelAt(28, 22), Rgb(144, 144, 144));
  SFont_FreeFont(block);
}

// The left half of the image is red and the right half blue. The whole image lands unscaled at the
// button's top-left corner, so (119, 109) is its last blue pixel.
TEST_F(ButtonTest, ImageOrItsCroppedPartReplacesTheLabel) {
  Bitmap image(20, 10, 32);
  SDL_Surface* s = image.GetSurface();
  SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  image.UpdateTexture();
  ButtonConfig config;
  config.rect = {100, 100, 40, 16};
  config.image = &image;
  Button whole(config);
  whole.Draw();
  EXPECT_EQ(PixelAt(100, 100), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(119, 109), Rgb(0, 0, 255));
  config.imageCrop = {10, 0, 10, 10};
  config.rect = {200, 100, 40, 16};
  Button cropped(config);
  cropped.Draw();
  EXPECT_EQ(PixelAt(200, 100), Rgb(0, 0, 255));
  // The cropped image is only 10 wide, so x 210 is already past it and shows the button's grey
  // fill.
  EXPECT_EQ(PixelAt(210, 100), Rgb(144, 144, 144));
}

TEST_F(ButtonTest, PressAndReleaseMustBothBeInside) {
  struct Case {
    int pressX, releaseX;
    bool visible, invisible, runs;
  } cases[] = {
      {15, 20, true, false, true},    //
      {15, 80, true, false, false},   // released outside: cancelled
      {80, 20, true, false, false},   // pressed outside: not pressed
      {15, 20, false, false, false},  // hidden buttons ignore the mouse
      {15, 20, true, true, true},     // a pure click area still clicks
      {49, 10, true, false, true},    // right edge excluded: 49 is the last column inside
      {50, 20, true, false, false},
  };
  // The button spans x 10 to 49. A click needs a visible button and both the press and the release
  // inside it.
  for (const Case& c : cases) {
    int runs = 0;
    ButtonConfig config;
    config.rect = {10, 10, 40, 16};
    config.invisible = c.invisible;
    config.onClick = [&runs] { ++runs; };
    Button button(config);
    button.SetVisible(c.visible);
    button.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, c.pressX, 15));
    button.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, c.releaseX, 15));
    EXPECT_EQ(runs, c.runs ? 1 : 0) << c.pressX << " " << c.releaseX;
    // After every release the button is no longer pressed, including releases that were cancelled
    // or ignored.
    EXPECT_FALSE(button.IsPressed());
  }
}

TEST_F(ButtonTest, PressedLookAndInvisibleButtonsDrawing) {
  ButtonConfig config;
  config.rect = {10, 10, 40, 16};
  config.onClick = [] {};
  Button button(config);
  button.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 20, 15));
  button.Draw();
  // While held down the fill is 177. After the release it is back to grey 144.
  EXPECT_EQ(PixelAt(12, 12), Rgb(177, 177, 177));
  button.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 20, 15));
  ClearTo(0, 0, 0);
  button.Draw();
  EXPECT_EQ(PixelAt(12, 12), Rgb(144, 144, 144));
  config.invisible = true;
  Button area(config);
  ClearTo(0, 0, 0);
  // An invisible button draws nothing, so the black clear colour remains under it.
  area.Draw();
  EXPECT_EQ(PixelAt(20, 15), Rgb(0, 0, 0));
  ButtonConfig idle;
  idle.rect = {10, 10, 40, 16};
  Button noAction(idle);
  // Click on a button without onClick does not leave it pressed.
  noAction.Click();
  EXPECT_FALSE(noAction.IsPressed());
}

// The checked box shows white at (101, 101) and black once unchecked. A click flips the bound
// value and passes the new value to the callback, and GetId returns the id given last in the
// config.
TEST_F(ButtonTest, CheckboxShowsAndFlipsItsBoolean) {
  bool value = true;
  bool reported = true;
  Checkbox bound({{100, 100, 14, 14}, &value, [&reported](bool v) { reported = v; }, 4});
  EXPECT_TRUE(bound.IsChecked());
  bound.Draw();
  EXPECT_EQ(PixelAt(101, 101), Rgb(255, 255, 255));
  EXPECT_EQ(PixelAt(102, 102), Rgb(144, 144, 144));
  bound.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 105, 105));
  bound.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 105, 105));
  EXPECT_FALSE(value);
  EXPECT_FALSE(reported);
  EXPECT_EQ(bound.GetId(), 4);
  bound.Draw();
  EXPECT_EQ(PixelAt(101, 101), Rgb(0, 0, 0));
  // With no bound pointer the box starts unchecked and keeps its own state.
  Checkbox own({{10, 10, 28, 28}, nullptr, nullptr, 0});
  EXPECT_FALSE(own.IsChecked());
  own.Click();
  EXPECT_TRUE(own.IsChecked());
  own.Draw();  // scaled to the box: picture pixel (1, 1) covers (12..13, 12..13)
  EXPECT_EQ(PixelAt(13, 13), Rgb(255, 255, 255));
  EXPECT_EQ(PixelAt(11, 11), Rgb(144, 144, 144));
}

}  // namespace
