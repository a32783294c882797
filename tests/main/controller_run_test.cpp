// The whole program in this process on synthetic game data, played with SDL's virtual controller
// alone: no key, no mouse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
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
#include "ui/screen_loop.h"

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

TEST_F(ControllerRunTest, ASkipsTheIntroThenBOpensTheQuitDialogAndRBQuits) {
  std::unique_ptr<padtest::VirtualPad> pad;
  int aFrame = -1;
  int bFrame = -1;
  int quitFrame = -1;
  int lastFrame = -1;
  bool frozenAfterB = false;
  const int code = RunWithFrameHook([&](int frame) {
    lastFrame = frame;
    const int scene = GetState().GetSceneId();
    if (frame == 0) {
      // Plugged in once the game runs: the main loop takes it on hot plug.
      pad = std::make_unique<padtest::VirtualPad>("Test Pad");
      EXPECT_FALSE(GameCursor::IsGamepadMode());
    } else if (aFrame < 0 && Gamepad::IsOpen() && scene == SCENE_INTRO && GetState().GetFrameDelta() > 0) {
      // The intro takes no cursor: any button skips it.
      pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
      aFrame = frame;
    } else if (aFrame >= 0 && frame == aFrame + 2) {
      pad->SetButton(SDL_CONTROLLER_BUTTON_A, false);
    } else if (bFrame < 0 && aFrame >= 0 && frame > aFrame + 2 && scene == SCENE_NAME_ENTRY &&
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
    } else if (frame == 900) {
      CloseWindow();
    }
  });
  pad.reset();
  EXPECT_EQ(code, 0);
  ASSERT_GE(aFrame, 1) << "the intro never showed with a controller";
  ASSERT_GE(bFrame, 1) << "A did not skip the intro to the name entry";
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

// The setup screen and the game picker draw no pointer of their own: the system's shows there, on a
// handheld too, whose start selects gamepad mode before them, and goes once the game draws its own.
// In a process of its own, as the pointer's state is made once in a process: this run must be the
// first to use it.
TEST_F(ControllerRunTest, OnAHandheldTheSystemPointerShowsUntilTheGameDrawsItsOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("STEAM_DECK", "1", 1);
  // Both versions of the first game: the picker asks which.
  setenv("HOLLOWMERE_DATA", CachedSyntheticDosGameDir(0, false).c_str(), 1);
  const auto run = [] {
    // SDL_ShowCursor(SDL_QUERY) in every frame of the setup screen (0) and the picker (1), then in the
    // game's first frame.
    bool screenShown[2] = {true, true};
    int screen = -1;
    int game = -1;
    std::unique_ptr<padtest::VirtualPad> pad;
    SetScreenFrameHook([&](int frame) {
      if (frame == 0) ++screen;
      if (screen < 2) screenShown[screen] = screenShown[screen] && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
      // A: "Start game" on the folder found, then the version the picker has selected.
      if (!pad) pad = std::make_unique<padtest::VirtualPad>("Test Pad");
      if (frame == 0) pad->SetButton(SDL_CONTROLLER_BUTTON_A, false);
      if (frame == 2) pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
      if (frame == 600) CloseWindow();  // A went unheard: the run ends instead of hanging
    });
    const int code = RunInProcess({"quernwick", "-config"}, [&](int frame) {
      if (frame == 0) {
        game = SDL_ShowCursor(SDL_QUERY);
        CloseWindow();
      }
    });
    SetScreenFrameHook(nullptr);
    pad.reset();
    std::fprintf(stderr, "exit %d, screens %d; setup screen: %s, picker: %s, game: %s\n", code, screen + 1,
                 screenShown[0] ? "shown" : "hidden", screenShown[1] ? "shown" : "hidden",
                 game == SDL_ENABLE    ? "shown"
                 : game == SDL_DISABLE ? "hidden"
                                       : "not reached");
    std::fflush(stderr);
    // The temporary HOME of this process of its own goes with it, as the test program's goes at its end.
    const std::string home = std::getenv("HOME");
    std::error_code ec;
    if (home.find("quernwick-test-") != std::string::npos) std::filesystem::remove_all(home, ec);
    _exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0),
              "exit 0, screens 2; setup screen: shown, picker: shown, game: hidden");
}

}  // namespace
