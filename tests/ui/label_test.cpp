/*
 * Checks that a Label sizes itself from its text or from a given width, draws centred text in its
 * own colour, and keeps one line's height when its text is empty.
 */
#include "ui/label.h"

#include <gtest/gtest.h>

#include "support/ui_fixture.h"

namespace {

class LabelTest : public uitest::UiTest {};

TEST_F(LabelTest, SizedToItsWidestLineOrToTheWidthGiven) {
  Label label;
  label.Init(font_, 10, 20, 0xFF0000);
  const int line = SFont_TextHeight(font_);
  label.SetText("ab\nabcd", false, 0);
  EXPECT_EQ(label.GetLines().size(), 2u);
  // Width is the widest line plus 2 pixels; height is one font line for each line of text.
  EXPECT_EQ(label.GetRect().w, SFont_TextWidth(font_, "abcd") + 2);
  EXPECT_EQ(label.GetRect().h, 2 * line);
  EXPECT_EQ(label.GetRect().x, 10);
  EXPECT_EQ(label.GetRect().y, 20);

  // Centred in 100 pixels, in the label's colour.
  label.SetText("ab", true, 100);
  EXPECT_EQ(label.GetRect().w, 100);
  ClearTo(0, 0, 0);
  label.Draw();
  const gfxtest::Image img = ReadBack();
  // Centring puts the first ink at 10 + (100 - width of "ab") / 2; for example, a 12-pixel "ab"
  // starts at 10 + 44 = 54.
  const int left = 10 + (100 - SFont_TextWidth(font_, "ab")) / 2;
  int firstInk = -1;
  for (int x = 10; x < 110 && firstInk < 0; ++x)
    for (int y = 20; y < 20 + line; ++y)
      if (img.At(x, y).r > 0) {
        firstInk = x;
        break;
      }
  EXPECT_EQ(firstInk, left);
  // The ink is the label's 0xFF0000, so its green is 0 in every row of that column.
  for (int y = 20; y < 20 + line; ++y) EXPECT_EQ(img.At(firstInk, y).g, 0);

  // An empty text keeps one line's height.
  label.SetText("", false, 0);
  EXPECT_TRUE(label.GetLines().empty());
  EXPECT_EQ(label.GetRect().h, line);
  EXPECT_EQ(label.GetRect().w, 2);
}

}  // namespace
