// The whole program in this process on synthetic game data, played with SDL's virtual controller
// alone: no key, no mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_cursor.h"
#include "core/gamepad.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "main/app.h"
#include "main/in_process_run.h"
#include "support/synthetic_game_data.h"
#include "support/virtual_pad.h"

namespace {

int RunWithFrameHook(const std::function<void(int frame)>& hook) {
  return RunInProcess({"quernwick", "--hm1"}, hook);
}

class ControllerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOLLOWMERE_DATA", CachedSyntheticGameDir(0, false).c_str(), 1);
    // The headless window never has the keyboard focus.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  }
  void TearDown() override {
    unsetenv("HOLLOWMERE_DATA");
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    unsetenv("STEAM_DECK");
  }
  // Ends a run that did not end by itself, as closing the window would.
  static void CloseWindow() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
};

TEST_F(ControllerRunTest, BOpensTheQuitDialogAndRBQuits) {
  std::unique_ptr<padtest::VirtualPad> pad;
  int bFrame = -1;
  int quitFrame = -1;
  int lastFrame = -1;
  bool frozenAfterB = false;
  const int code = RunWithFrameHook([&](int frame) {
    lastFrame = frame;
    if (frame == 0) {
      // Plugged in once the game runs: the main loop takes it on hot plug.
      pad = std::make_unique<padtest::VirtualPad>("Test Pad");
      EXPECT_FALSE(GameCursor::IsGamepadMode());
    } else if (bFrame < 0 && Gamepad::IsOpen() && GetState().GetSceneId() == SCENE_INTRO &&
               GetState().GetFrameDelta() > 0) {
      pad->SetButton(SDL_CONTROLLER_BUTTON_B, true);
      bFrame = frame;
    } else if (bFrame >= 0 && frame == bFrame + 2) {
      pad->SetButton(SDL_CONTROLLER_BUTTON_B, false);
      // The game stands still behind the quit dialog, and it is not a pause.
      frozenAfterB = GetState().GetFrameDelta() == 0 && !IsPaused() && GameCursor::IsGamepadMode();
    } else if (bFrame >= 0 && frame == bFrame + 4) {
      pad->SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
      quitFrame = frame;
    } else if (frame == 600) {
      CloseWindow();
    }
  });
  pad.reset();
  EXPECT_EQ(code, 0);
  ASSERT_GE(bFrame, 1) << "the first scene never showed with a controller";
  EXPECT_TRUE(frozenAfterB);
  // "Quit" ended the loop in the frame RB was pressed.
  EXPECT_EQ(lastFrame, quitFrame);
}

TEST_F(ControllerRunTest, AHandheldStartsInGamepadMode) {
  setenv("STEAM_DECK", "1", 1);
  bool gamepadMode = false;
  const int code = RunWithFrameHook([&](int frame) {
    if (frame == 1) {
      gamepadMode = GameCursor::IsGamepadMode();
      CloseWindow();
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(gamepadMode);
}

}  // namespace
