/*
 * Drives Dialog through HandleEvent and Draw to check key routing, mouse capture while the dialog
 * is shown, zone clicks and hover, colours under DOS art, ordering and clipping of named
 * drawables, and deleting a dialog from inside its own callback. Recording builds a base config
 * whose onButtonPressed and onClose append to a string log. Each case then compares the exact
 * sequence of callbacks that ran.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ui_fixture.h"

namespace {

using gfxtest::Rgb;
using uitest::Key;
using uitest::Mouse;

class DialogTest : public uitest::UiTest {
 protected:
  // A dialog at (50, 50, 100, 60) that records which button ids and callbacks ran.
  DialogConfig Recording(std::vector<std::string>* log) {
    DialogConfig config;
    config.font = font_;
    config.rect = {50, 50, 100, 60};
    config.onButtonPressed = [log](int id) { log->push_back("button " + std::to_string(id)); };
    config.onClose = [log] { log->push_back("close"); };
    return config;
  }

  // Every button gets the label "OK"; only the id and rect differ.
  static ButtonConfig MakeButton(int id, SDL_Rect rect) {
    ButtonConfig b;
    b.id = id;
    b.rect = rect;
    b.label = "OK";
    return b;
  }
};

// Enter clicks only the first of the two default buttons. Escape clicks the cancel button when one
// exists and calls onClose otherwise. The dialog spans x 50 to 149, so a press at 150 is outside
// it and closes it. Key releases and unbound keys return false, while every mouse event returns
// true once the dialog is shown.
TEST_F(DialogTest, KeysRouteToDefaultCancelAndShortcutButtons) {
  struct Case {
    const char* name;
    bool withCancel;
    SDL_Event event;
    bool consumed;
    std::vector<std::string> log;
  } cases[] = {
      {"enter clicks the first default only", true, Key(SDLK_RETURN), true, {"button 1"}},
      {"escape clicks cancel, not onClose", true, Key(SDLK_ESCAPE), true, {"button 3"}},
      {"escape without cancel closes", false, Key(SDLK_ESCAPE), true, {"close"}},
      {"shortcut", true, Key(SDLK_y), true, {"button 4"}},
      {"other keys go back to the scene", true, Key(SDLK_q), false, {}},
      {"key releases too", true, Key(SDLK_RETURN, SDL_KEYUP), false, {}},
      {"press one past the right edge closes", true, Mouse(SDL_MOUSEBUTTONDOWN, 150, 60), true, {"close"}},
      {"press inside is swallowed", true, Mouse(SDL_MOUSEBUTTONDOWN, 149, 60), true, {}},
      {"motion is swallowed", true, Mouse(SDL_MOUSEMOTION, 10, 10), true, {}},
      {"wheel is swallowed", true, uitest::Wheel(1), true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    DialogConfig config = Recording(&log);
    ButtonConfig first = MakeButton(1, {60, 90, 20, 10});
    first.isDefault = true;
    ButtonConfig second = MakeButton(2, {85, 90, 20, 10});
    second.isDefault = true;
    ButtonConfig cancel = MakeButton(3, {110, 90, 20, 10});
    cancel.isCancel = c.withCancel;
    ButtonConfig shortcut = MakeButton(4, {130, 90, 10, 10});
    shortcut.shortcut = SDLK_y;
    config.buttons = {first, second, cancel, shortcut};
    Dialog dialog(config);
    // Each event is tried on the hidden dialog first and must return false there.
    EXPECT_FALSE(dialog.HandleEvent(c.event)) << c.name << ": hidden dialogs take nothing";
    dialog.Show();
    EXPECT_EQ(dialog.HandleEvent(c.event), c.consumed) << c.name;
    EXPECT_EQ(log, c.log) << c.name;
  }
}

// Button 3 has no onClick, so its click reaches onButtonPressed with its id. Button 5 runs only
// its own onClick and never reaches onButtonPressed.
TEST_F(DialogTest, ButtonsWithoutActionReportTheirIdAndClicksRun) {
  std::vector<std::string> log;
  DialogConfig config = Recording(&log);
  config.buttons = {MakeButton(3, {60, 60, 30, 12})};
  int own = 0;
  ButtonConfig withAction = MakeButton(5, {100, 60, 30, 12});
  withAction.onClick = [&own] { ++own; };
  config.buttons.push_back(withAction);
  Dialog dialog(config);
  dialog.Show();
  for (int x : {70, 110}) {
    dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, x, 65));
    dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, x, 65));
  }
  EXPECT_EQ(log, std::vector<std::string>{"button 3"});
  EXPECT_EQ(own, 1);
  // Both buttons give navigation rectangles.
  EXPECT_EQ(dialog.GetNavRects().size(), 2u);
}

TEST_F(DialogTest, ZonesReportClicksAndHover) {
  std::vector<std::string> log;
  DialogConfig config = Recording(&log);
  config.onClose = nullptr;
  // The three zones share one rect. The one built with false is passed over, so the click and
  // hover go to "a", the first of the others.
  config.zones = {Zone("off", "", {60, 60, 20, 20}, false), Zone("a", "", {60, 60, 20, 20}, true),
                  Zone("b", "", {60, 60, 20, 20}, true)};
  config.onZoneClick = [&log](Zone& z) { log.push_back("click " + z.id); };
  config.onZoneHover = [&log](Zone& z) { log.push_back("hover " + z.id); };
  Dialog dialog(config);
  dialog.Show();
  EXPECT_TRUE(dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 65, 65)));
  dialog.HandleEvent(Mouse(SDL_MOUSEMOTION, 65, 65));
  // Neither the right-button press nor the motion outside the zones adds an entry to the log.
  dialog.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 65, 65, SDL_BUTTON_RIGHT));
  dialog.HandleEvent(Mouse(SDL_MOUSEMOTION, 90, 90));
  EXPECT_EQ(log, (std::vector<std::string>{"click a", "hover a"}));
  ASSERT_NE(dialog.GetZone("b"), nullptr);
  EXPECT_EQ(dialog.GetZone("nope"), nullptr);
  // Only the two zones built with true give navigation rectangles.
  EXPECT_EQ(dialog.GetNavRects().size(), 2u);
}

TEST_F(DialogTest, BoxesAndTextsTakeTheDosPaletteOnlyInsideBoxes) {
  for (bool dos : {false, true}) {
    SetDosArt(dos, false);
    DialogConfig config;
    config.font = gfxtest::MakeBlockFont({4}, {4});
    config.rect = {0, 0, 320, 200};
    config.fillColor = Rgb(144, 144, 144);
    config.boxes = {{10, 10, 100, 40}};
    DialogTextConfig text;
    text.rect = {20, 20, 0, 0};
    text.text = "!";
    text.color = Rgb(255, 255, 255);
    config.texts = {text};
    Dialog boxed(config);
    boxed.Show();
    ClearTo(0, 0, 80);
    boxed.Draw();
    // Inside a box, DOS art turns the grey 144 fill into 170 and the white text into black.
    EXPECT_EQ(PixelAt(30, 40), dos ? Rgb(170, 170, 170) : Rgb(144, 144, 144));
    EXPECT_EQ(PixelAt(11, 11), Rgb(255, 255, 255));  // scheme 15 outline: colour 4, white
    EXPECT_EQ(PixelAt(21, 21), dos ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
    // Without boxes the text keeps its colour.
    config.boxes.clear();
    // Moving the text outside any box keeps its white colour even with DOS art.
    config.texts[0].rect = {200, 20, 0, 0};
    Dialog plain(config);
    plain.Show();
    plain.Draw();
    EXPECT_EQ(PixelAt(201, 21), Rgb(255, 255, 255));
    // The block font is freed at the end of each loop, after both dialogs have drawn.
    SFont_FreeFont(config.font);
  }
}

TEST_F(DialogTest, NamedDrawablesDrawInZOrderAndClip) {
  Bitmap red(20, 20, 32), blue(20, 20, 32);
  SDL_FillRect(red.GetSurface(), nullptr, SDL_MapRGBA(red.GetSurface()->format, 255, 0, 0, 255));
  red.UpdateTexture();
  SDL_FillRect(blue.GetSurface(), nullptr, SDL_MapRGBA(blue.GetSurface()->format, 0, 0, 255, 255));
  blue.UpdateTexture();
  DialogConfig config;
  config.rect = {0, 0, 320, 200};
  // "a" sorts first by name but lies above.
  config.drawables["a"] = {&red, {10, 10, 20, 20}, 2, {0, 0, 0, 0}};
  config.drawables["b"] = {&blue, {20, 20, 20, 20}, 1, {0, 0, 0, 0}};
  Dialog dialog(config);
  dialog.Show();
  dialog.Draw();
  EXPECT_EQ(PixelAt(25, 25), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(35, 35), Rgb(0, 0, 255));
  DialogDrawable* entry = dialog.GetDrawable("b");
  ASSERT_NE(entry, nullptr);
  // The destination x 100 to 199 meets the clip x 90 to 139 only from 100 to 139, so the placed
  // width is 40.
  entry->PlaceClipped({100, 100, 100, 100}, {90, 90, 50, 50});
  EXPECT_EQ(entry->rect.x, 100);
  EXPECT_EQ(entry->rect.w, 40);
  EXPECT_EQ(entry->srcRect.x, 10);
  EXPECT_EQ(entry->srcRect.h, 40);
  // When there is no overlap, both rects shrink to width zero.
  entry->PlaceClipped({100, 100, 10, 10}, {0, 0, 5, 5});
  EXPECT_EQ(entry->rect.w, 0);
  EXPECT_EQ(entry->srcRect.w, 0);
  dialog.Hide();
  // Hiding the dialog also hides the bitmaps it draws.
  EXPECT_FALSE(red.IsVisible());
}

TEST_F(DialogTest, AnActionMayDestroyItsOwnDialog) {
  Dialog* dialog = nullptr;
  bool closed = false;
  DialogConfig config;
  config.font = font_;
  config.rect = {50, 50, 100, 60};
  config.buttons = {MakeButton(1, {60, 60, 30, 12})};
  config.buttons[0].isDefault = true;
  // Dialog::Destroy is called from inside the dialog's own button handler, and HandleEvent must
  // still return true afterwards.
  config.onButtonPressed = [&dialog](int) { Dialog::Destroy(dialog); };
  config.onClose = [&closed] { closed = true; };
  dialog = new Dialog(config);
  dialog->Show();
  // Enter clicks the button, which deletes the dialog while its own handler still runs; the
  // deletion waits for the handler (the address sanitizer reports any use after it).
  EXPECT_TRUE(dialog->HandleEvent(Key(SDLK_RETURN)));

  std::unique_ptr<Dialog, DialogDeleter> owned;
  // Resetting the owner from inside the callback goes through DialogDeleter. The press at x 70
  // lies inside the button at 60 to 89.
  config.onButtonPressed = [&owned](int) { owned.reset(); };
  owned.reset(new Dialog(config));
  owned->Show();
  Dialog* raw = owned.get();
  raw->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 70, 65));
  raw->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 70, 65));
  EXPECT_EQ(owned, nullptr);
  // Neither deletion calls onClose.
  EXPECT_FALSE(closed);
}

}  // namespace
