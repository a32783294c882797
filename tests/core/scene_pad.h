#pragma once

// A virtual controller plugged in and opened, driving the gamepad pointer over one scene as the main
// loop does: each frame advances the test's game clock, reads the controller and runs the pointer,
// whose events go to the scene. Needs the core tests' clock. The scene takes no text meanwhile.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/core_test_env.h"
#include "core/game_cursor.h"
#include "core/gamepad.h"
#include "core/scene.h"
#include "support/virtual_pad.h"
#include "ui/on_screen_keyboard.h"

class ScenePad {
 public:
  ScenePad(Scene* scene, uint64_t* now) : scene_(scene), now_(now) {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pad_ = std::make_unique<padtest::VirtualPad>("Test Pad");
    Gamepad::Open();
    EXPECT_TRUE(Gamepad::IsOpen());
    GameCursor::ResetGamepadState();
    // SDL starts with text input on, which would hand the controller to the on-screen keyboard.
    OnScreenKeyboard::ResetForTest();
    SDL_StopTextInput();
  }
  ~ScenePad() {
    GameCursor::SetGamepadMode(false);
    GameCursor::ResetGamepadState();
    Gamepad::Close();
    pad_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  ScenePad(const ScenePad&) = delete;
  ScenePad& operator=(const ScenePad&) = delete;

  // The pointer at (x, y) in gamepad mode; the next frame announces it to the scene.
  static void PutPointer(int x, int y) {
    GameCursor::UpdateInputMode(MouseMotion(x, y));
    GameCursor::SetGamepadMode(true);
  }
  static SDL_Point Pointer() { return {GameCursor::GetRect().x, GameCursor::GetRect().y}; }

  void Frame(unsigned long dtMs = 16) {
    *now_ += dtMs;
    SDL_GameControllerUpdate();
    Gamepad::Poll();
    GameCursor::UpdateGamepad(scene_, dtMs);
  }
  // A button pressed in one frame and let go in the next.
  void Tap(int button) {
    pad_->SetButton(button, true);
    Frame();
    pad_->SetButton(button, false);
    Frame();
  }
  // The left stick held for one frame of dtMs, then centred.
  void Push(Sint16 x, Sint16 y, unsigned long dtMs) {
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, y);
    Frame(dtMs);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
  }

 private:
  Scene* scene_;
  uint64_t* now_;
  std::unique_ptr<padtest::VirtualPad> pad_;
};
