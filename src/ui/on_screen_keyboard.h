#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ui/pad_buttons.h"

// The keyboard drawn at the bottom of the screen while a scene takes typed text and the player uses a
// game controller: the D-pad moves a highlight over the keys, the buttons type. Every key press
// reaches the scene as an ordinary SDL key or text-input event through the sink the caller gives.
// Process-wide; main thread only.
class OnScreenKeyboard {
 public:
  // Takes one synthetic event; the caller hands it to the scene.
  using EventSink = std::function<void(SDL_Event&)>;

  // Clears the dismissed flag while SDL text input is off; then true when text input is on and the
  // player has not put the keyboard away.
  static bool IsWanted();
  // The digit layout (true) or the letter layout, with the highlight on the top-left key.
  static void SetNumeric(bool numeric);
  static bool IsNumeric();
  static void ResetLayout();
  static void ToggleDismissed();
  static bool IsDismissed();
  static bool IsOnTopRow();
  // Once a frame while wanted: D-pad moves (at once, then every 200 ms while held, by nowMs), then
  // A types the highlighted key, X "Del", Y or the right stick "Shft", B Escape, RB "OK".
  static void HandleGamepad(const PadButtons& pad, uint32_t nowMs, const EventSink& sink);
  // Over the frame, at the bottom centre of the 320x200 screen, in the main font; nothing is kept.
  static void Draw();

  // Rows clamp (no wrapping); columns wrap round; a shorter row keeps the column in range.
  static void MoveCursor(int dx, int dy);
  static std::string CurrentKey();
  static int GetRow();
  static int GetCol();
  static bool IsShift();
  // " " for "Spc", a letter in the shift state's case, else empty.
  static std::string KeyText(const std::string& key);
  // "Del" Backspace, "OK" Return, "Shft" flips the case; any other key types its text or its name.
  static void PressKey(const EventSink& sink, const std::string& key);
  // Key-down then key-up of key.
  static void SendKey(const EventSink& sink, SDL_Keycode key);
  // One text-input event; text beyond 31 bytes is cut.
  static void SendText(const EventSink& sink, const std::string& text);

  // Test seam: the state of a fresh start (letters, upper case, top-left key, not dismissed).
  static void ResetForTest();
};
