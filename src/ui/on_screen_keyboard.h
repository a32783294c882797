#pragma once

// The on-screen keyboard of the gamepad mode. Stand-in: never wanted, draws nothing.
class OnScreenKeyboard {
 public:
  static bool IsWanted() { return false; }
  static void Draw() {}
};
