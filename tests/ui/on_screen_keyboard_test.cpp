/*
 * Drives the on-screen keyboard, whose cursor, shift, layout and dismissal sit in static state,
 * through cursor moves, gamepad frames and direct calls. Whatever it sends is recorded through an
 * event sink. Each test starts and ends with ResetForTest, so state one test leaves cannot reach
 * the next. The sink turns each key or text event into a string such as "down:8" or "text:Q", and
 * later tests route it into a NumberEntryDialog or read the screen after Draw.
 */
#include "ui/on_screen_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_fixture.h"
#include "ui/number_entry_dialog.h"

namespace {

using gfxtest::Rgb;

// The synthetic events the keyboard sent, written as "down:8", "up:13", "text:Q".
class OnScreenKeyboardTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // The keyboard's shared state is reset before the sink is made, so each test starts from the
    // same cursor and layout.
    OnScreenKeyboard::ResetForTest();
    sink_ = [this](SDL_Event& e) {
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        EXPECT_EQ(e.key.state, e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED);
        // A synthetic key event must carry the state that matches its type and the scancode SDL
        // maps from its keycode.
        EXPECT_EQ(e.key.keysym.scancode, SDL_GetScancodeFromKey(e.key.keysym.sym));
        sent_.push_back(std::string(e.type == SDL_KEYDOWN ? "down:" : "up:") +
                        std::to_string(e.key.keysym.sym));
      } else if (e.type == SDL_TEXTINPUT) {
        sent_.push_back(std::string("text:") + e.text.text);
      }
    };
  }
  void TearDown() override {
    // Text input is stopped here so SDL's text input state cannot reach the next test, whose
    // IsWanted checks depend on it.
    SDL_StopTextInput();
    OnScreenKeyboard::ResetForTest();
    uitest::UiTest::TearDown();
  }

  // One frame of the controller with these buttons held (pressed = newly held).
  void Frame(uint32_t held, uint32_t pressed, uint32_t now) {
    OnScreenKeyboard::HandleGamepad(PadButtons{held, pressed}, now, sink_);
  }
  // Held and pressed both carry the button, so each call is a fresh press within a single frame.
  void Press(int button, uint32_t now = 5000) { Frame(1u << button, 1u << button, now); }

  OnScreenKeyboard::EventSink sink_;
  std::vector<std::string> sent_;
};

TEST_F(OnScreenKeyboardTest, TypesLettersInTheShiftStateAndSpecialKeysAsKeys) {
  OnScreenKeyboard::MoveCursor(0, 1);
  ASSERT_EQ(OnScreenKeyboard::CurrentKey(), "Q");
  // Shift starts on, so A types "Q"; Y and then the right stick each flip shift, which gives "q"
  // and then "Q".
  Press(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_CONTROLLER_BUTTON_Y);  // "Shft": sends nothing
  Press(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
  Press(SDL_CONTROLLER_BUTTON_A);
  OnScreenKeyboard::MoveCursor(0, -1);
  Press(SDL_CONTROLLER_BUTTON_A);  // a digit types its own name
  // X, the right shoulder and B send key down and up pairs for keycodes 8, 13 and 27, not text.
  Press(SDL_CONTROLLER_BUTTON_X);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Press(SDL_CONTROLLER_BUTTON_B);
  OnScreenKeyboard::PressKey(sink_, "Spc");
  EXPECT_EQ(sent_, (std::vector<std::string>{"text:Q", "text:q", "text:Q", "text:1", "down:8", "up:8",
                                             "down:13", "up:13", "down:27", "up:27", "text: "}));
  // The two flips leave shift where it started.
  EXPECT_TRUE(OnScreenKeyboard::IsShift());
}

TEST_F(OnScreenKeyboardTest, KeyTexts) {
  EXPECT_EQ(OnScreenKeyboard::KeyText("Spc"), " ");
  EXPECT_EQ(OnScreenKeyboard::KeyText("M"), "M");
  // These keys have no text here, digits included, even though pressing a digit types it.
  for (const char* key : {"7", "Del", "OK", "Shft"}) EXPECT_EQ(OnScreenKeyboard::KeyText(key), "") << key;
  OnScreenKeyboard::PressKey(sink_, "Shft");
  EXPECT_EQ(OnScreenKeyboard::KeyText("M"), "m");
}

TEST_F(OnScreenKeyboardTest, ColumnsWrapRowsClampAndTheDigitLayoutHasItsOwnLimits) {
  // From the first column, left wraps to the row's last key and right wraps back; rows stop at 0
  // and at 3.
  OnScreenKeyboard::MoveCursor(-1, 0);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "0");
  OnScreenKeyboard::MoveCursor(1, 0);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "1");
  OnScreenKeyboard::MoveCursor(0, -1);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 0);
  for (int i = 0; i < 5; ++i) OnScreenKeyboard::MoveCursor(0, 1);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 3);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "Z");

  // Switching layout puts the cursor back on "1".
  OnScreenKeyboard::SetNumeric(true);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "1");
  for (int i = 0; i < 5; ++i) OnScreenKeyboard::MoveCursor(0, 1);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "Del");
  OnScreenKeyboard::MoveCursor(1, 0);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "0");
  OnScreenKeyboard::MoveCursor(1, 0);
  OnScreenKeyboard::MoveCursor(1, 0);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "Del");  // three keys a row
  // Left from the first key wraps to the row's last, "OK".
  OnScreenKeyboard::MoveCursor(-1, 0);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "OK");
  OnScreenKeyboard::SetNumeric(false);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "1");
}

TEST_F(OnScreenKeyboardTest, HeldDirectionMovesAtOnceThenEvery200Ms) {
  const uint32_t down = 1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  // A newly pressed direction moves at once; holding it moves again only after more than 200 ms,
  // so 1200 does not move and 1201 does.
  Frame(down, down, 1000);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 1);
  Frame(down, 0, 1100);
  Frame(down, 0, 1200);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 1);
  Frame(down, 0, 1201);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 2);
  // Released and pressed again steps at once.
  Frame(0, 0, 1210);
  Frame(down, down, 1220);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 3);
  // Left while up is held moves left only, and at once (a new direction).
  const uint32_t up = 1u << SDL_CONTROLLER_BUTTON_DPAD_UP;
  const uint32_t left = 1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  Frame(up, up, 2000);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 2);
  // Only left is newly pressed, so the held up does not repeat within 10 ms, and left wraps from
  // the first column to the row's last key, "Del".
  Frame(up | left, left, 2010);
  EXPECT_EQ(OnScreenKeyboard::GetRow(), 2);
  EXPECT_EQ(OnScreenKeyboard::CurrentKey(), "Del");
}

TEST_F(OnScreenKeyboardTest, TextIsCutAt31Bytes) {
  const std::string longText(40, 'x');
  // SDL's text event holds 32 bytes, so only 31 characters fit with the terminator and the rest
  // are dropped.
  OnScreenKeyboard::SendText(sink_, longText);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], "text:" + std::string(31, 'x'));
}

TEST_F(OnScreenKeyboardTest, WantedWhileTextInputIsOnAndNotPutAway) {
  SDL_StopTextInput();
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
  SDL_StartTextInput();
  EXPECT_TRUE(OnScreenKeyboard::IsWanted());
  // Dismissing withdraws the keyboard even though text input stays on.
  OnScreenKeyboard::ToggleDismissed();
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
  // Ending the text entry clears the flag, so the next entry shows the keyboard again.
  SDL_StopTextInput();
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
  SDL_StartTextInput();
  EXPECT_TRUE(OnScreenKeyboard::IsWanted());
}

TEST_F(OnScreenKeyboardTest, NumberEntrySwitchesToDigitsAndTakesTheirText) {
  DialogConfig config;
  config.font = font_;
  config.rect = {40, 50, 240, 40};
  NumberEntryDialog dialog(config, "", {44, 60, 200, 10}, 3, Rgb(255, 255, 255));
  dialog.Show();
  // Showing the dialog alone switches to the digit layout and asks for the keyboard.
  EXPECT_TRUE(OnScreenKeyboard::IsNumeric());
  EXPECT_TRUE(OnScreenKeyboard::IsWanted());
  const OnScreenKeyboard::EventSink toDialog = [&dialog](SDL_Event& e) { dialog.HandleEvent(e); };
  OnScreenKeyboard::MoveCursor(0, 2);  // "7"
  OnScreenKeyboard::HandleGamepad({1u << SDL_CONTROLLER_BUTTON_A, 1u << SDL_CONTROLLER_BUTTON_A}, 10,
                                  toDialog);
  OnScreenKeyboard::MoveCursor(0, 1);  // "Del" below it
  OnScreenKeyboard::MoveCursor(1, 0);  // "0"
  OnScreenKeyboard::HandleGamepad({1u << SDL_CONTROLLER_BUTTON_A, 1u << SDL_CONTROLLER_BUTTON_A}, 20,
                                  toDialog);
  EXPECT_EQ(dialog.GetDigits(), "70");
  // X sends backspace to the dialog, which deletes the last digit.
  OnScreenKeyboard::HandleGamepad({1u << SDL_CONTROLLER_BUTTON_X, 1u << SDL_CONTROLLER_BUTTON_X}, 30,
                                  toDialog);
  EXPECT_EQ(dialog.GetDigits(), "7");
  dialog.Hide();
  // Hiding the dialog brings back the letter layout and withdraws the keyboard.
  EXPECT_FALSE(OnScreenKeyboard::IsNumeric());
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
}

TEST_F(OnScreenKeyboardTest, DrawsAtTheBottomCentreWithTheHighlight) {
  struct Case {
    bool numeric;
    int left;
    int width;
  };
  // Both layouts are centred on the 320-pixel screen: (320 - 308) / 2 = 6 and (320 - 98) / 2 =
  // 111.
  for (const Case& c : {Case{false, 6, 308}, Case{true, 111, 98}}) {
    SCOPED_TRACE(c.numeric);
    OnScreenKeyboard::SetNumeric(c.numeric);
    OnScreenKeyboard::MoveCursor(1, 0);
    ClearTo(10, 20, 30);
    OnScreenKeyboard::Draw();
    const int x = c.left;
    // Row 135 and the column left of the panel keep the cleared colour; the grey border starts at
    // row 136, and the panel reaches the bottom row, 199.
    EXPECT_EQ(PixelAt(x, 135), Rgb(10, 20, 30));
    EXPECT_EQ(PixelAt(x - 1, 150), Rgb(10, 20, 30));
    EXPECT_EQ(PixelAt(x, 136), Rgb(96, 96, 96));
    EXPECT_EQ(PixelAt(x + 1, 137), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(x + c.width - 1, 199), Rgb(96, 96, 96));
    EXPECT_EQ(PixelAt(x + c.width, 199), Rgb(10, 20, 30));
    // The first key plain, the second (highlighted) white-framed and lighter inside.
    EXPECT_EQ(PixelAt(x + 5, 141), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(x + 6, 142), Rgb(144, 144, 144));
    EXPECT_EQ(PixelAt(x + 35, 141), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(x + 36, 142), Rgb(177, 177, 177));
  }
}

}  // namespace
