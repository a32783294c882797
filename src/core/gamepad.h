#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "ui/pad_buttons.h"

// The one open game controller, the same per-frame view of its buttons and sticks for everyone who
// reads them. Without a controller every button reads released and every axis centred. Process-wide;
// main thread only.
class Gamepad {
 public:
  // Nothing when one is open; else the first joystick that SDL takes as a game controller (one that
  // fails to open is logged and the next is tried).
  static void Open();
  static void Close();
  // Every event of the main loop: a controller plugged in is taken when none is open; pulling out the
  // open one closes it and takes the next available; other removals are ignored.
  static void HandleDeviceEvent(const SDL_Event& e);
  // Once a frame, before anyone reads the buttons: this frame's mask of the 21 buttons.
  static void Poll();
  static bool IsOpen();
  // b is SDL's game-controller button number.
  static bool IsButtonDown(int b);
  // Held this frame, not the frame before.
  static bool WasButtonPressed(int b);
  static PadButtons GetButtons();
  // "none" without a controller, "unknown" when it has no name.
  static std::string GetName();
  // -1 .. 1: 0 within the dead zone of 8000, then scaled so that full deflection gives 1.
  static float GetAxis(int axis);
  // The raw axis above 8000, the positive direction only (the triggers).
  static bool IsAxisPushed(int axis);
};
