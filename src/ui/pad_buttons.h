#pragma once

#include <cstdint>

// One frame's game-controller buttons, as bit masks over SDL's game-controller button numbers
// (A 0 .. TOUCHPAD 20).
struct PadButtons {
  uint32_t held = 0;
  // Held now but not in the previous frame.
  uint32_t pressed = 0;

  bool IsDown(int b) const { return b >= 0 && b < 32 && ((held >> b) & 1u) != 0; }
  bool WasPressed(int b) const { return b >= 0 && b < 32 && ((pressed >> b) & 1u) != 0; }
};
