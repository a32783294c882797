/*
 * Checks the game clock against a tick source the fixture controls by hand: pausing freezes game
 * time while real time runs on, and a later resume continues from where game time stopped. It also
 * checks which key and controller events count as a pause toggle, depending on whether text input
 * is on and whether the game is already paused.
 */
#include "core/game_clock.h"

#include <gtest/gtest.h>

namespace {

class GameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameClockForTest();
    // The lambda captures this, so TearDown must clear the source before the fixture and its
    // counter are gone.
    SetTickSourceForTest([this] { return now; });
  }
  void TearDown() override {
    ResetGameClockForTest();
    SetTickSourceForTest({});
  }
  uint64_t now = 5000;
};

TEST_F(GameClockTest, StandsStillWhilePausedAndLagsByThePausedTime) {
  EXPECT_EQ(GetGameTicks(), 5000u);
  SetPaused(true);
  SetPaused(true);  // a second pause changes nothing
  now += 10000;
  EXPECT_EQ(GetGameTicks(), 5000u);
  SetPaused(false);
  EXPECT_EQ(GetGameTicks(), 5000u);
  now += 300;
  EXPECT_EQ(GetGameTicks(), 5300u);
  // Real time is 5000 + 10000 + 300 = 15300 while game time is 5300; the gap is exactly the paused
  // span.
  EXPECT_EQ(GetRealTicks() - GetGameTicks(), 10000u);
}

TEST_F(GameClockTest, PauseToggleEvents) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_p;
  // While a scene takes typed text 'p' is a letter, but it always ends a pause.
  SDL_StartTextInput();
  // Text input is on and the game is not paused, so 'p' is left to be typed.
  EXPECT_FALSE(IsPauseToggleEvent(key));
  SetPaused(true);
  EXPECT_TRUE(IsPauseToggleEvent(key));
  SetPaused(false);
  SDL_StopTextInput();
  EXPECT_TRUE(IsPauseToggleEvent(key));
  key.type = SDL_KEYUP;
  EXPECT_TRUE(IsPauseToggleEvent(key));
  key.key.keysym.sym = SDLK_o;
  EXPECT_FALSE(IsPauseToggleEvent(key));

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  EXPECT_TRUE(IsPauseToggleEvent(button));
  button.type = SDL_CONTROLLERBUTTONUP;
  EXPECT_TRUE(IsPauseToggleEvent(button));
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_FALSE(IsPauseToggleEvent(button));
}

}  // namespace
