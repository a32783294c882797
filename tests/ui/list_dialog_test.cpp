#include "ui/list_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_fixture.h"
#include "ui/number_entry_dialog.h"

namespace {

using gfxtest::Rgb;
using uitest::Key;
using uitest::Mouse;

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

class ListDialogTest : public uitest::UiTest {
 protected:
  // A list at (20, 20, 200, height) in a dialog covering the screen.
  DialogConfig Config() {
    DialogConfig config;
    config.font = font_;
    config.rect = {0, 0, 320, 200};
    return config;
  }

  ListDialogConfig ListConfig(int items, int height, int rowHeight) {
    ListDialogConfig list;
    list.items = Items(items);
    list.listRect = {20, 20, 200, height};
    list.rowHeight = rowHeight;
    list.onSelect = [this](int i) { chosen.push_back(i); };
    return list;
  }

  std::vector<int> chosen;
};

TEST_F(ListDialogTest, RowsAndScrolling) {
  struct Case {
    int items, height, rowHeight;
    int visible, rowPixels, bottomTop;
  } cases[] = {
      {25, 100, 10, 10, 10, 15},
      {3, 100, 10, 10, 10, 0},
      {25, 80, 0, 10, 8, 15},  // row height 0: the font's 8 rows
      {25, 5, 10, 1, 10, 24},  // too low for a row still shows one
  };
  for (const Case& c : cases) {
    ListDialog dialog(Config(), ListConfig(c.items, c.height, c.rowHeight));
    EXPECT_EQ(dialog.GetVisibleRows(), c.visible);
    EXPECT_EQ(dialog.GetRowHeight(), c.rowPixels);
    dialog.ScrollToBottom();
    EXPECT_EQ(dialog.GetTop(), c.bottomTop);
    dialog.ScrollDown();
    EXPECT_EQ(dialog.GetTop(), c.bottomTop);
    dialog.ScrollUp();
    EXPECT_EQ(dialog.GetTop(), c.bottomTop > 0 ? c.bottomTop - 1 : 0);
    dialog.ScrollToTop();
    EXPECT_EQ(dialog.GetTop(), 0);
  }
  ListDialog dialog(Config(), ListConfig(25, 100, 10));
  dialog.SetSelected(12);
  EXPECT_EQ(dialog.GetTop(), 3);
  dialog.SetSelected(1);
  EXPECT_EQ(dialog.GetTop(), 1);
  dialog.SetSelected(99);
  EXPECT_EQ(dialog.GetSelectedIndex(), -1);
  EXPECT_EQ(dialog.GetTop(), 1);
  EXPECT_EQ(dialog.GetItemRect(1).y, 20);
  EXPECT_EQ(dialog.GetItemRect(0).w, 0);
  dialog.SetItems(Items(2), {});
  EXPECT_EQ(dialog.GetTop(), 0);
}

TEST_F(ListDialogTest, KeysWheelAndScrollButtons) {
  ListDialogConfig list = ListConfig(25, 100, 10);
  list.downButtonRect = {230, 20, 12, 12};
  ListDialog dialog(Config(), list);
  dialog.Show();
  EXPECT_TRUE(dialog.HandleEvent(Key(SDLK_UP)));
  EXPECT_EQ(dialog.GetSelectedIndex(), -1);
  EXPECT_TRUE(dialog.HandleEvent(Key(SDLK_DOWN)));
  EXPECT_EQ(dialog.GetSelectedIndex(), 0);
  for (int i = 0; i < 10; ++i) dialog.HandleEvent(Key(SDLK_DOWN));
  EXPECT_EQ(dialog.GetSelectedIndex(), 10);
  EXPECT_EQ(dialog.GetTop(), 1);
  // The wheel scrolls only over the list (the edges count).
  dialog.HandleEvent(Mouse(SDL_MOUSEMOTION, 220, 120));
  dialog.HandleEvent(uitest::Wheel(-1));
  EXPECT_EQ(dialog.GetTop(), 2);
  dialog.HandleEvent(Mouse(SDL_MOUSEMOTION, 221, 120));
  dialog.HandleEvent(uitest::Wheel(1));
  EXPECT_EQ(dialog.GetTop(), 2);
  dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 235, 25));
  dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 235, 25));
  EXPECT_EQ(dialog.GetTop(), 3);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(ListDialogTest, ClicksSelectOrChoose) {
  for (bool activateOnClick : {false, true}) {
    chosen.clear();
    ListDialogConfig list = ListConfig(5, 100, 10);
    list.activateOnClick = activateOnClick;
    ListDialog dialog(Config(), list);
    dialog.Show();
    dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 221, 35));  // one past the right edge
    EXPECT_EQ(dialog.GetSelectedIndex(), -1);
    dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 220, 35));  // the right edge itself
    EXPECT_EQ(dialog.GetSelectedIndex(), 1);
    dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 30, 95));  // below the last row
    EXPECT_EQ(dialog.GetSelectedIndex(), 1);
    EXPECT_EQ(chosen, activateOnClick ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_TRUE(dialog.IsShown());
    dialog.HandleEvent(Key(SDLK_RETURN));
    EXPECT_EQ(chosen, activateOnClick ? (std::vector<int>{1, 1}) : std::vector<int>{1});
    EXPECT_EQ(dialog.IsShown(), activateOnClick);
  }
  chosen.clear();
  ListDialog dialog(Config(), ListConfig(5, 100, 10));
  dialog.Show();
  dialog.SetSelected(2);
  dialog.HandleEvent(Key(SDLK_ESCAPE));
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_TRUE(chosen.empty());
}

// Enter presses the default button alone, and chooses the row only in a list without one; Up and Down
// only move the selection, also in a list whose rows act in place.
TEST_F(ListDialogTest, EnterPressesTheDefaultButtonOrChoosesTheRow) {
  enum How { NONE, KEYS, CLICK, PROGRAM };
  struct Case {
    bool activateOnClick, withDefault;
    How how;
    std::vector<int> chosen;
    int pressed;
    bool shown;
  } cases[] = {
      {false, true, KEYS, {}, 1, true},  // the button keeps the dialog open
      {false, false, KEYS, {1}, 0, false}, {true, true, KEYS, {}, 1, true},
      {true, true, CLICK, {1}, 1, true},  // the click has worked the row already
      {true, true, PROGRAM, {}, 1, true},  {true, true, NONE, {}, 1, true},
      {true, false, KEYS, {1}, 0, true},   {true, false, CLICK, {1, 1}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.activateOnClick << c.withDefault << c.how);
    chosen.clear();
    int pressed = 0;
    DialogConfig config = Config();
    ButtonConfig ok;
    ok.rect = {250, 180, 40, 12};
    ok.id = 7;
    ok.isDefault = c.withDefault;
    config.buttons = {ok};
    config.onButtonPressed = [&pressed](int) { ++pressed; };
    ListDialogConfig list = ListConfig(5, 100, 10);
    list.activateOnClick = c.activateOnClick;
    ListDialog dialog(config, list);
    dialog.Show();
    if (c.how == KEYS) {
      dialog.HandleEvent(Key(SDLK_DOWN));
      dialog.HandleEvent(Key(SDLK_DOWN));
    } else if (c.how == CLICK) {
      dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 30, 35));
    } else if (c.how == PROGRAM) {
      dialog.SetSelected(1);
    }
    EXPECT_TRUE(dialog.HandleEvent(Key(SDLK_RETURN)));
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(dialog.IsShown(), c.shown);
  }
}

TEST_F(ListDialogTest, DrawsRowsIconsAndSelectionOutline) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 255, 0, 0, 255));
  ListDialogConfig list = ListConfig(3, 100, 10);
  list.icons = {icon};  // shorter than the rows
  list.selectionColor = Rgb(0, 255, 0);
  ListDialog dialog(Config(), list);
  dialog.Show();
  dialog.SetSelected(2);
  dialog.Draw();
  dialog.Draw();  // rows written in one draw show in the next
  EXPECT_EQ(PixelAt(20 + 200 - 4 - 2, 20), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(20 + 200 - 4 - 2, 30), Rgb(0, 0, 0));
  EXPECT_EQ(PixelAt(19, 39), Rgb(0, 255, 0));
  EXPECT_EQ(PixelAt(220, 49), Rgb(0, 255, 0));
  // "Item" starts with the stem of 'I' one column in from the row's left edge.
  bool ink = false;
  for (int x = 20; x < 26; ++x) ink = ink || PixelAt(x, 40) == Rgb(255, 255, 255);
  EXPECT_TRUE(ink);
  SDL_FreeSurface(icon);
}

TEST_F(ListDialogTest, NumberEntryTakesDigitsUpToItsLimit) {
  constexpr int kRefusal = 22;
  struct Case {
    std::vector<const char*> typed;
    int backspaces;
    std::string digits;
    int value;
    int refusals;
  } cases[] = {
      {{"123456"}, 0, "12345", 12345, 1},
      {{"1", "2", "3", "4", "5", "6"}, 0, "12345", 12345, 1},
      {{"1234567"}, 0, "12345", 12345, 2},
      {{"1a2"}, 0, "12", 12, 1},
      {{"007"}, 0, "007", 7, 0},
      {{}, 1, "", 0, 0},
      {{"98"}, 1, "9", 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
    sound_.played.clear();
    NumberEntryDialog dialog(Config(), "Price: $", {40, 60, 200, 10}, 5, Rgb(255, 255, 0));
    EXPECT_FALSE(dialog.HandleEvent(uitest::Text("x")));  // hidden: not even refused
    dialog.Show();
    for (const char* t : c.typed) EXPECT_TRUE(dialog.HandleEvent(uitest::Text(t)));
    for (int i = 0; i < c.backspaces; ++i) EXPECT_TRUE(dialog.HandleEvent(Key(SDLK_BACKSPACE)));
    EXPECT_EQ(dialog.GetDigits(), c.digits);
    EXPECT_EQ(dialog.GetValue(), c.value);
    EXPECT_EQ(sound_.played, std::vector<int>(c.refusals, kRefusal));
    dialog.Hide();
    dialog.Show();
    EXPECT_EQ(dialog.GetDigits(), c.digits);
    dialog.Hide();
  }
  NumberEntryDialog big(Config(), "", {40, 60, 200, 10}, 12, Rgb(255, 255, 0));
  big.Show();
  big.HandleEvent(uitest::Text("999999999999"));
  EXPECT_EQ(big.GetValue(), 2147483647);
  big.Hide();
}

TEST_F(ListDialogTest, NumberEntryInksTheFieldInItsColour) {
  // An empty field shows only the cursor '_', whose ink is the bottom row of the glyph at (40..44, 66).
  for (SDL_Color color : {Rgb(255, 255, 0), Rgb(255, 255, 255)}) {
    NumberEntryDialog dialog(Config(), "", {40, 60, 200, 10}, 5, color);
    dialog.Show();
    // Over white and over black alike, so the pixel read is ink and not the screen behind.
    for (uint8_t ground : {uint8_t{255}, uint8_t{0}}) {
      ClearTo(ground, ground, ground);
      dialog.Draw();
      dialog.Draw();  // the field written in one draw shows in the next
      EXPECT_EQ(PixelAt(42, 66), color) << int{ground};
      EXPECT_EQ(PixelAt(42, 64), Rgb(ground, ground, ground));
    }
    dialog.Hide();
  }
}

}  // namespace
