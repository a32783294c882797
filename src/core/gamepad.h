#pragma once

#include <SDL.h>

#include <cstdint>

// The one open game controller. Stand-in: opens the first controller and polls its buttons.
class Gamepad {
 public:
  static void Open();
  static void Close();
  // Takes a controller plugged in when none is open; closes the open one when it is pulled out.
  static void HandleDeviceEvent(const SDL_Event& e);
  // Once a frame: this frame's button mask.
  static void Poll();
  static bool IsOpen();
  static bool IsButtonDown(int b);
  static bool WasButtonPressed(int b);
};
