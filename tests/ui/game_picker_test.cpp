/*
 * Drives RunGamePicker with scripted input steps and checks both the choice it returns through its
 * pointer and the frames captured along the way. Tab, Escape, the controller stick, keypad Enter
 * and a mouse click each pick or keep a version. Two frames are compared with golden pictures, and
 * the selection frame is found by its pixel colour.
 */
#include "ui/game_picker.h"

#include "ui/screen_test_support.h"

namespace {

using GamePickerTest = ScreenTest;

// Both games in both versions; {1, true} is the last entry, so one Tab from it wraps to {0,
// false}.
const std::vector<GameChoice> kAll = {{0, false}, {0, true}, {1, false}, {1, true}};

bool Selected(const std::vector<unsigned char>& rgba, int x, int y) {
  // Looks at the pixel two up and two left of (x, y), which must be pure yellow for that button to
  // count as selected.
  return ScreenTest::Is(ScreenTest::At(rgba, x - 2, y - 2), 255, 255, 0);
}

TEST_F(GamePickerTest, TabWrapsAndEnterPicks) {
  GameChoice choice{1, true};
  std::vector<unsigned char> first, wrapped;
  Script({[] {},
          [&] {
            first = Capture();
            Key(SDL_SCANCODE_TAB);
          },
          [&] {
            wrapped = Capture();
            Key(SDL_SCANCODE_RETURN);
          }});
  // The preselection {1, true} is the last entry, so one Tab wraps to {0, false}, and Enter
  // returns true with that choice.
  EXPECT_TRUE(RunGamePicker(renderer_, kAll, &choice));
  EXPECT_EQ(choice.game, 0);
  EXPECT_FALSE(choice.dos);
  ExpectGolden("game_picker", "all_versions", first);
  EXPECT_TRUE(Selected(first, 164, 153));  // the preselected second game's DOS version
  EXPECT_TRUE(Selected(wrapped, 20, 87));
}

TEST_F(GamePickerTest, EscapeBacksOutKeepingThePreselection) {
  GameChoice choice{0, true};
  Script({[] {
    Drop("/tmp");  // ignored here; its name is still freed (the leak checker watches)
    Key(SDL_SCANCODE_ESCAPE);
  }});
  // Escape returns false and leaves *choice exactly as it was passed in.
  EXPECT_FALSE(RunGamePicker(renderer_, kAll, &choice));
  EXPECT_EQ(choice.game, 0);
  EXPECT_TRUE(choice.dos);
}

TEST_F(GamePickerTest, MissingPreselectionStartsAtTheFirstAndStickStepsOnce) {
  const std::vector<GameChoice> three = {{0, false}, {0, true}, {1, false}};
  GameChoice choice{1, true};
  std::vector<unsigned char> first;
  Script({[] {},
          [&] {
            first = Capture();
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 20000);
            Stick(SDL_CONTROLLER_AXIS_LEFTY, 32000);
          },
          [] { Key(SDL_SCANCODE_KP_ENTER); }});
  // {1, true} is not in this list, so the cursor starts at {0, false}; the two stick readings
  // within one step move it only once, to {0, true}.
  EXPECT_TRUE(RunGamePicker(renderer_, three, &choice));
  EXPECT_EQ(choice.game, 0);
  EXPECT_TRUE(choice.dos);
  // "Hollowmere 2" shows one button, at the left.
  ExpectGolden("game_picker", "three_versions", first);
  EXPECT_TRUE(Selected(first, 20, 87));
}

TEST_F(GamePickerTest, ClickPicksThatVersion) {
  GameChoice choice{0, false};
  Script({[] {
    Mouse(SDL_MOUSEBUTTONDOWN, 170, 160);
    Mouse(SDL_MOUSEBUTTONUP, 170, 160);
  }});
  // (170, 160) lies inside the button found selected at (164, 153) in the first test, so the click
  // picks {1, true}.
  EXPECT_TRUE(RunGamePicker(renderer_, kAll, &choice));
  EXPECT_EQ(choice.game, 1);
  EXPECT_TRUE(choice.dos);
}

}  // namespace
