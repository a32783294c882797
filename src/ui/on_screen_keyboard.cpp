/*
 * A controller-driven keyboard that keeps all its state in one function-local object.
 * HandleGamepad turns D-pad holds into cursor moves and button presses into key presses. PressKey
 * maps a key name to a synthetic Backspace, Return, text event or a shift flip, and the caller's
 * sink delivers those events. Draw paints the current layout each frame from the same state. The
 * layout loads lazily because a fresh state has no rows; SetNumeric and ResetLayout swap it and
 * move the highlight to the top-left key.
 */
#include "ui/on_screen_keyboard.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"
#include "ui/synthetic_events.h"
#include "ui/ui_services.h"

namespace {

using Layout = std::vector<std::vector<std::string>>;

const Layout& LetterLayout() {
  static const Layout layout = {
      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
      {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
      {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Del"},
      {"Z", "X", "C", "V", "B", "N", "M", "Spc", "Shft", "OK"},
  };
  return layout;
}

const Layout& DigitLayout() {
  static const Layout layout = {
      {"1", "2", "3"},
      {"4", "5", "6"},
      {"7", "8", "9"},
      {"Del", "0", "OK"},
  };
  return layout;
}

// Delay between moves while one D-pad direction stays held.
constexpr uint32_t kRepeatMs = 200;
// Key spacing used by Draw; each key is 28x12, which leaves a 2-pixel gap.
constexpr int kKeyPitchX = 30;
constexpr int kKeyPitchY = 14;

struct KeyboardState {
  // Starts in upper case, so letters type as capitals until Shft is pressed.
  bool shift = true;
  Layout rows;
  bool numeric = false;
  // Set by ToggleDismissed. IsWanted clears it whenever text input is off, so the next text entry
  // shows the keyboard again.
  bool dismissed = false;
  int row = 0;
  int col = 0;
  // The time of the last move and the previous frame's direction (0, 0 when none), used by the
  // repeat test in HandleGamepad.
  uint32_t lastMoveTicks = 0;
  int lastDx = 0;
  int lastDy = 0;
};

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

void EnsureLayout() {
  // Every entry point that reads rows calls this first, since a fresh state has none.
  if (Keyboard().rows.empty()) OnScreenKeyboard::ResetLayout();
}

void FillGreyRect(SDL_Surface* s, SDL_Rect r, Uint8 g) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, g, g, g));
}

}  // namespace

bool OnScreenKeyboard::IsWanted() {
  KeyboardState& k = Keyboard();
  const bool active = SDL_IsTextInputActive() == SDL_TRUE;
  if (!active) k.dismissed = false;
  return active && !k.dismissed;
}

void OnScreenKeyboard::SetNumeric(bool numeric) {
  Keyboard().numeric = numeric;
  ResetLayout();
}

bool OnScreenKeyboard::IsNumeric() {
  return Keyboard().numeric;
}

void OnScreenKeyboard::ResetLayout() {
  KeyboardState& k = Keyboard();
  k.rows = k.numeric ? DigitLayout() : LetterLayout();
  k.row = 0;
  k.col = 0;
}

void OnScreenKeyboard::ToggleDismissed() {
  Keyboard().dismissed = !Keyboard().dismissed;
}

bool OnScreenKeyboard::IsDismissed() {
  return Keyboard().dismissed;
}

bool OnScreenKeyboard::IsOnTopRow() {
  return Keyboard().row == 0;
}

int OnScreenKeyboard::GetRow() {
  return Keyboard().row;
}

int OnScreenKeyboard::GetCol() {
  return Keyboard().col;
}

bool OnScreenKeyboard::IsShift() {
  return Keyboard().shift;
}

void OnScreenKeyboard::HandleGamepad(const PadButtons& pad, uint32_t nowMs, const EventSink& sink) {
  EnsureLayout();
  KeyboardState& k = Keyboard();
  // One axis only: left wins over right, and both over up and down.
  int dx = 0;
  int dy = 0;
  if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
    dx = -1;
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
    dx = 1;
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_UP)) {
    dy = -1;
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
    dy = 1;
  }
  // A move happens when the direction differs from the previous frame's, or when more than 200 ms
  // have passed since the last move. Holding right from t=0 moves at 0, not at 150, then again at
  // 201.
  if ((dx != 0 || dy != 0) && (dx != k.lastDx || dy != k.lastDy || nowMs - k.lastMoveTicks > kRepeatMs)) {
    MoveCursor(dx, dy);
    k.lastMoveTicks = nowMs;
  }
  // Stored every frame, including "no direction", so releasing the D-pad and pressing it again
  // moves at once.
  k.lastDx = dx;
  k.lastDy = dy;

  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_A)) PressKey(sink, CurrentKey());
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_X)) PressKey(sink, "Del");
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_Y) || pad.WasPressed(SDL_CONTROLLER_BUTTON_RIGHTSTICK)) {
    PressKey(sink, "Shft");
  }
  // B sends Escape directly instead of going through a layout key.
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_B)) SendKey(sink, SDLK_ESCAPE);
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) PressKey(sink, "OK");
}

void OnScreenKeyboard::MoveCursor(int dx, int dy) {
  EnsureLayout();
  KeyboardState& k = Keyboard();
  const int rowCount = static_cast<int>(k.rows.size());
  // Rows clamp, so Down on the last row stays there.
  k.row = std::clamp(k.row + dy, 0, rowCount - 1);
  const int n = static_cast<int>(k.rows[k.row].size());
  if (dx != 0) {
    // Example: col 9 in a 10-key row with dx 1 gives 0; col 0 with dx -1 gives ((-1 % 10) + 10) %
    // 10 = 9.
    k.col = ((k.col + dx) % n + n) % n;
  } else {
    // A vertical move keeps the column unless the new row is shorter.
    k.col = std::min(k.col, n - 1);
  }
}

std::string OnScreenKeyboard::CurrentKey() {
  EnsureLayout();
  const KeyboardState& k = Keyboard();
  return k.rows[k.row][k.col];
}

std::string OnScreenKeyboard::KeyText(const std::string& key) {
  if (key == "Spc") return " ";
  // Digits and other one-character non-letters fall through to empty, which PressKey turns into
  // the key's own name.
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    const unsigned char c = static_cast<unsigned char>(key[0]);
    return std::string(1, static_cast<char>(Keyboard().shift ? std::toupper(c) : std::tolower(c)));
  }
  return "";
}

void OnScreenKeyboard::PressKey(const EventSink& sink, const std::string& key) {
  if (key == "Del") {
    SendKey(sink, SDLK_BACKSPACE);
  } else if (key == "OK") {
    SendKey(sink, SDLK_RETURN);
  } else if (key == "Shft") {
    Keyboard().shift = !Keyboard().shift;
  } else {
    const std::string text = KeyText(key);
    // "1" has no KeyText, so it is sent as "1"; "Q" is sent as "Q" while shift is on and as "q"
    // otherwise.
    SendText(sink, text.empty() ? key : text);
  }
}

void OnScreenKeyboard::SendKey(const EventSink& sink, SDL_Keycode key) {
  if (!sink) return;
  SDL_Event down = MakeKeyEvent(SDL_KEYDOWN, key, SDL_GetTicks());
  sink(down);
  SDL_Event up = MakeKeyEvent(SDL_KEYUP, key, SDL_GetTicks());
  sink(up);
}

void OnScreenKeyboard::SendText(const EventSink& sink, const std::string& text) {
  if (!sink) return;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.timestamp = SDL_GetTicks();
  // Copies at most the buffer size minus one byte and always adds the terminator.
  SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
  sink(e);
}

void OnScreenKeyboard::Draw() {
  EnsureLayout();
  const KeyboardState& k = Keyboard();
  SFont_Font* font = UiMainFont();
  if (!font || !gRenderer) return;
  // Width comes from the top row's length: the letter layout gives 308x64 and the digit layout
  // 98x64.
  const int w = static_cast<int>(k.rows[0].size()) * kKeyPitchX + 8;
  const int h = static_cast<int>(k.rows.size()) * kKeyPitchY + 8;
  SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (!s) return;
  // A grey frame, then a white one-pixel ring, then grey again inside.
  FillGreyRect(s, {0, 0, w, h}, 96);
  FillGreyRect(s, {1, 1, w - 2, h - 2}, 255);
  FillGreyRect(s, {2, 2, w - 4, h - 4}, 96);
  // The font surface is shared, so it is tinted black only while these labels are written and set
  // back to white afterwards.
  SDL_SetSurfaceColorMod(font->Surface, 0, 0, 0);
  for (int i = 0; i < static_cast<int>(k.rows.size()); ++i) {
    for (int j = 0; j < static_cast<int>(k.rows[i].size()); ++j) {
      const bool lit = i == k.row && j == k.col;
      const int x = j * kKeyPitchX + 5;
      const int y = i * kKeyPitchY + 5;
      // The highlighted key gets a white border and a lighter face (177) instead of a black border
      // and a 144 face.
      FillGreyRect(s, {x, y, 28, 12}, lit ? 255 : 0);
      FillGreyRect(s, {x + 1, y + 1, 26, 10}, lit ? 177 : 144);
      const std::string& key = k.rows[i][j];
      std::string label = KeyText(key);
      // "Spc" shows its name rather than a blank label.
      if (label.empty() || label == " ") label = key;
      SFont_Write(s, font, x + (28 - SFont_TextWidth(font, label.c_str())) / 2,
                  y + (12 - SFont_TextHeight(font)) / 2, label.c_str());
    }
  }
  SDL_SetSurfaceColorMod(font->Surface, 255, 255, 255);
  if (SDL_Texture* t = SDL_CreateTextureFromSurface(gRenderer, s)) {
    // For letters this gives x (320-308)/2 = 6 and y 136, so the keyboard sits on the screen's
    // bottom edge.
    const SDL_Rect to{(320 - w) / 2, 200 - h, w, h};
    SDL_RenderCopy(gRenderer, t, nullptr, &to);
    // The texture is created and destroyed within the call, so nothing outlives the frame.
    SDL_DestroyTexture(t);
  }
  SDL_FreeSurface(s);
}

void OnScreenKeyboard::ResetForTest() {
  Keyboard() = KeyboardState{};
}
