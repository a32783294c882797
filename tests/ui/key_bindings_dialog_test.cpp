#include "ui/key_bindings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/ui_fixture.h"

namespace {

using gfxtest::Rgb;
using uitest::Key;

class KeyBindingsDialogTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    dialog_.reset();
    FreeKeyBindingStrips();
    uitest::UiTest::TearDown();
  }

  // The strip of the row with that text, made the way the dialog makes it.
  static const BindingRow& Row(const std::vector<BindingRow>& rows, const std::string& text) {
    for (const BindingRow& r : rows) {
      if (text == r.text) return r;
    }
    ADD_FAILURE() << text;
    return rows.front();
  }

  std::unique_ptr<ListDialog, DialogDeleter> dialog_;
};

TEST_F(KeyBindingsDialogTest, RowsShowWhatTheHandlingDoes) {
  const std::vector<BindingRow> rows = BuildBindingRows();
  ASSERT_EQ(rows.size(), 19u);
  int headers = 0;
  for (const BindingRow& r : rows) headers += r.isHeader ? 1 : 0;
  EXPECT_EQ(headers, 3);
  EXPECT_STREQ(rows[0].text, "MENUS");
  EXPECT_STREQ(rows[9].text, "DRIVING");
  EXPECT_STREQ(rows[15].text, "ANYWHERE");
  // B (cell 2) goes back and X (cell 1) snaps.
  ASSERT_EQ(Row(rows, "Back / close dialog").pad.size(), 1u);
  EXPECT_EQ(Row(rows, "Back / close dialog").pad[0].index, 2);
  EXPECT_EQ(Row(rows, "Snap to nearest").pad[0].index, 1);
  // No key selects gamepad mode; controller input does.
  EXPECT_TRUE(Row(rows, "Gamepad mode").keys.empty());
  EXPECT_FALSE(Row(rows, "Gamepad mode").pad.empty());
  for (const BindingRow& r : rows) {
    for (const icons::Cell& c : r.keys) EXPECT_EQ(c.sheet, 0) << r.text;
    for (const icons::Cell& c : r.pad) EXPECT_EQ(c.sheet, 1) << r.text;
  }
}

TEST_F(KeyBindingsDialogTest, StripsJoinKeysAndButtonsWithAGap) {
  dialog_ = MakeKeyBindingsDialog(font_, nullptr);
  dialog_->Show();
  // Each strip ends 2 pixels inside the list's right edge; its outlines are the pale colour, its caps
  // the page's grey. The columns with pale ink tell where the cells and the gap lie.
  struct Case {
    int row;
    std::vector<bool> slots;  // pale ink in each 16-pixel slot, left to right
  } cases[] = {
      {1, {true}},                            // "Move the cursor": the left stick alone
      {4, {true, false, true}},               // Esc, gap, B
      {12, {true, true, false, true, true}},  // "Steer": Left, Right, gap, stick, D-pad
      {17, {true, true}},                     // "Fullscreen": Ctrl, F, no gap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    dialog_->SetSelected(c.row);
    const SDL_Rect r = dialog_->GetItemRect(c.row);
    ASSERT_GT(r.w, 0);
    ClearTo(0, 0, 0);
    dialog_->Draw();
    const gfxtest::Image frame = ReadBack();
    auto pale = [&](int x0, int x1) {
      for (int y = r.y; y < r.y + 16; ++y)
        for (int x = x0; x < x1; ++x)
          if (frame.At(x, y) == Rgb(209, 209, 209)) return true;
      return false;
    };
    const int right = r.x + r.w - 2;
    const int left = right - 16 * static_cast<int>(c.slots.size());
    EXPECT_FALSE(pale(r.x + 40, left));
    for (size_t k = 0; k < c.slots.size(); ++k) {
      EXPECT_EQ(pale(left + 16 * static_cast<int>(k), left + 16 * static_cast<int>(k) + 16), c.slots[k]) << k;
    }
  }
}

TEST_F(KeyBindingsDialogTest, ScrollsToTheLastRowAndForgetItCloses) {
  int closed = 0;
  dialog_ = MakeKeyBindingsDialog(font_, [&closed] { ++closed; });
  dialog_->Show();
  EXPECT_EQ(dialog_->GetVisibleRows(), 8);
  dialog_->ScrollToBottom();
  EXPECT_EQ(dialog_->GetTop(), 11);  // rows 12 to 19 counted from 1
  EXPECT_GT(dialog_->GetItemRect(18).w, 0);
  dialog_->HandleEvent(Key(SDLK_ESCAPE));
  EXPECT_EQ(closed, 1);
  dialog_->Show();
  dialog_->HandleEvent(Key(SDLK_RETURN));
  EXPECT_EQ(closed, 2);
}

TEST_F(KeyBindingsDialogTest, SectionHeaderCentresItsTitleBetweenRules) {
  SDL_Surface* h = MakeSectionHeader(font_, "MENUS", 287, 18);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->w, 287);
  EXPECT_EQ(h->h, 18);
  const int textW = SFont_TextWidth(font_, "MENUS");
  const int x = (287 - textW) / 2;
  auto at = [&h](int px, int py) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(h->pixels)[py * h->pitch / 4 + px], h->format, &r, &g, &b, &a);
    return SDL_Color{r, g, b, a};
  };
  EXPECT_EQ(at(0, 9), Rgb(255, 255, 255));
  EXPECT_EQ(at(x - 5, 9), Rgb(255, 255, 255));
  EXPECT_EQ(at(x - 4, 9), Rgb(144, 144, 144));
  EXPECT_EQ(at(x + textW + 4, 9), Rgb(255, 255, 255));
  EXPECT_EQ(at(286, 9), Rgb(255, 255, 255));
  EXPECT_EQ(at(0, 8), Rgb(144, 144, 144));
  SDL_FreeSurface(h);

  SetDosArt(true, false);
  h = MakeSectionHeader(font_, "MENUS", 287, 18);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(at(0, 9), (SDL_Color{0, 0, 0, 255}));
  EXPECT_EQ(at(0, 8).a, 0);
  SDL_FreeSurface(h);
}

TEST_F(KeyBindingsDialogTest, RendersAsTheGoldenPicture) {
  dialog_ = MakeKeyBindingsDialog(font_, nullptr);
  dialog_->Show();
  dialog_->Draw();
  dialog_->Draw();
  const gfxtest::Image frame = ReadBack();
  golden::ExpectMatchesGolden("ui", "key_bindings_dialog", "first_page", frame.rgba, frame.width,
                              frame.height);
  dialog_->ScrollToBottom();
  dialog_->Draw();
  dialog_->Draw();
  const gfxtest::Image last = ReadBack();
  golden::ExpectMatchesGolden("ui", "key_bindings_dialog", "last_page", last.rgba, last.width, last.height);
}

}  // namespace
