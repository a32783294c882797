/*
 * Drives one process-wide pointer, kept in a function-local static. Mouse motion places it
 * directly; in gamepad mode StepCursor moves it each frame from the D-pad, the stick and the
 * buttons. Each controller action becomes a synthetic mouse or key event delivered through a
 * CursorTarget. A CursorTarget wraps either a scene (with its shown dialog) or a dialog the main
 * loop shows. Key events the target leaves unconsumed fall through to an optional handler.
 * Textures are kept per pointer type, and the current type's texture and size sit in the rectangle
 * that Draw copies to the renderer.
 */
#include "core/game_cursor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/game_clock.h"
#include "core/gamepad.h"
#include "core/scene.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "ui/dialog.h"
#include "ui/list_dialog.h"
#include "ui/nav.h"
#include "ui/on_screen_keyboard.h"
#include "ui/synthetic_events.h"

namespace {

struct Size {
  int w = 0;
  int h = 0;
};

struct CursorState {
  // Leaves the system pointer alone: a handheld's start makes this state before the setup screen and
  // the game picker, which draw no pointer of their own; start-up hides it once this one takes over.
  CursorState() = default;
  // Shutdown frees the textures before the renderer goes; any left at exit went with their renderer.
  ~CursorState() = default;
  // The current type's texture, also held in textures; FreeTextures destroys it through that map
  // and clears this pointer.
  SDL_Texture* texture = nullptr;
  // x and y are the pointer position in 320x200 coordinates; w and h are the current picture's
  // size.
  SDL_Rect rect{0, 0, 0, 0};
  // Starts at type 1; LoadTextures gives it its picture as soon as key 1 is loaded.
  int type = 1;
  std::map<int, SDL_Texture*> textures;
  // Filled from each surface whether or not its texture could be made, and kept by FreeTextures.
  std::map<int, Size> sizes;
  bool visible = true;
  bool gamepadMode = false;
  // Together with lastNavDir, this drives the D-pad repeat. A step happens when the direction
  // changes or when more than kNavRepeatMs has passed since the last step.
  uint32_t lastNavTicks = 0;
  int lastNavDir = 0;
  // The stick's sub-pixel remainders, carried between frames so that slow pushes still add up to
  // whole pixels.
  float stickRestX = 0.0f;
  float stickRestY = 0.0f;
  GamepadDebugState debug;
  // The last position sent as motion. INT_MIN means none yet, so the first step always sends one.
  int lastSentX = INT_MIN;
  int lastSentY = INT_MIN;
  std::function<void(const SDL_Event&)> unusedKeyHandler;
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

// A held D-pad steps at most once per 200 ms. At full deflection the stick covers 160 pixels a
// second, half the screen's width.
constexpr uint32_t kNavRepeatMs = 200;
constexpr float kStickPixelsPerSecond = 160.0f;

// What the virtual cursor works on: a scene with its dialog, or a dialog the main loop shows itself.
struct CursorTarget {
  std::function<std::vector<SDL_Rect>()> navTargets;
  // True when the event was consumed.
  std::function<bool(SDL_Event&)> handle;
  // The shown list dialog, whose rows the D-pad walks through.
  ListDialog* list = nullptr;
};

// A null scene gives an empty target: no targets and no handler, so events go nowhere. list is set
// only when the scene's shown dialog is a ListDialog.
CursorTarget SceneTarget(Scene* scene) {
  CursorTarget t;
  if (!scene) return t;
  t.navTargets = [scene] { return GameCursor::GetNavTargets(scene); };
  // Any non-zero result from HandleEvent counts as consumed.
  t.handle = [scene](SDL_Event& e) { return scene->HandleEvent(e) != 0; };
  Dialog* d = scene->GetDialog();
  if (d && d->IsShown()) t.list = dynamic_cast<ListDialog*>(d);
  return t;
}

CursorTarget DialogTarget(Dialog* dialog) {
  CursorTarget t;
  if (!dialog) return t;
  t.navTargets = [dialog] { return dialog->GetNavRects(); };
  t.handle = [dialog](SDL_Event& e) { return dialog->HandleEvent(e); };
  if (dialog->IsShown()) t.list = dynamic_cast<ListDialog*>(dialog);
  return t;
}

// Uses real ticks rather than game ticks, so D-pad repeat timing keeps running during a pause. The
// value is truncated to 32 bits, the width of SDL event timestamps.
uint32_t NowMs() {
  return static_cast<uint32_t>(GetRealTicks());
}

SDL_Event Synthetic(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = NowMs();
  return e;
}

// Only key events fall through to the handler; unconsumed mouse events are dropped. The handler is
// copied before the call, so a handler that replaces itself through SetUnusedKeyHandler does not
// destroy the function it is running in.
void Deliver(const CursorTarget& t, SDL_Event& e) {
  if (!t.handle) return;
  const bool consumed = t.handle(e);
  const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
  if (!consumed && key && Cursor().unusedKeyHandler) {
    const std::function<void(const SDL_Event&)> handler = Cursor().unusedKeyHandler;
    handler(e);
  }
}

void SendKey(const CursorTarget& t, Uint32 type, SDL_Keycode key) {
  SDL_Event e = MakeKeyEvent(type, key, NowMs());
  Deliver(t, e);
}

// A full tap: the down and the up are both delivered before returning.
void PressKey(const CursorTarget& t, SDL_Keycode key) {
  SendKey(t, SDL_KEYDOWN, key);
  SendKey(t, SDL_KEYUP, key);
}

void SendMotionTo(const CursorTarget& t) {
  SDL_Event e = Synthetic(SDL_MOUSEMOTION);
  e.motion.x = Cursor().rect.x;
  e.motion.y = Cursor().rect.y;
  Deliver(t, e);
}

// The release is a copy of the press, so both carry the same button, position and single click.
void SendClickTo(const CursorTarget& t, int button) {
  SDL_Event down = Synthetic(SDL_MOUSEBUTTONDOWN);
  down.button.button = static_cast<Uint8>(button);
  down.button.state = SDL_PRESSED;
  down.button.clicks = 1;
  down.button.x = Cursor().rect.x;
  down.button.y = Cursor().rect.y;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  Deliver(t, down);
  Deliver(t, up);
}

std::vector<SDL_Rect> Targets(const CursorTarget& t) {
  return t.navTargets ? t.navTargets() : std::vector<SDL_Rect>{};
}

// dir 1 to 4 maps to up, down, left and right through kSearch. Other values, or an empty target
// list, do nothing. The search starts from the pointer position, not from the target the pointer
// sits on.
void MoveTowards(const CursorTarget& t, int dir) {
  const std::vector<SDL_Rect> targets = Targets(t);
  if (targets.empty() || dir < 1 || dir > 4) return;
  static constexpr int kSearch[] = {nav::kUp, nav::kDown, nav::kLeft, nav::kRight};
  const SDL_Rect& p = Cursor().rect;
  const int i = nav::FindInDirection(nav::ToNavRects(targets), p.x, p.y, kSearch[dir - 1]);
  if (i >= 0) GameCursor::CenterOnRect(targets[i]);
}

// With no targets, the pointer goes to (160, 100), the middle of the 320x200 screen.
void SnapToNearest(const CursorTarget& t) {
  const std::vector<SDL_Rect> targets = Targets(t);
  CursorState& c = Cursor();
  if (targets.empty()) {
    c.rect.x = 160;
    c.rect.y = 100;
    return;
  }
  const int i = nav::FindNearest(nav::ToNavRects(targets), c.rect.x, c.rect.y);
  if (i >= 0) GameCursor::CenterOnRect(targets[i]);
}

// A half-open test: a rect at x 10 with width 20 holds x 10 to 29, but not 30.
bool OnAnyTarget(const CursorTarget& t) {
  const SDL_Rect& p = Cursor().rect;
  for (const SDL_Rect& r : Targets(t)) {
    if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) return true;
  }
  return false;
}

// The D-pad, the stick and the buttons over one target, once a frame.
void StepCursor(const CursorTarget& t, const PadButtons& pad, unsigned long dtMs) {
  CursorState& c = Cursor();
  ListDialog* list = t.list;

  const uint32_t now = NowMs();
  // Only one D-pad direction counts per frame, checked in the order up, down, left, right; a held
  // up beats a held left.
  int dir = 0;
  if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_UP)) {
    dir = 1;
    c.debug.lastAction = "D-pad UP";
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
    dir = 2;
    c.debug.lastAction = "D-pad DOWN";
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
    dir = 3;
    c.debug.lastAction = "D-pad LEFT";
  } else if (pad.IsDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
    dir = 4;
    c.debug.lastAction = "D-pad RIGHT";
  }
  // Example: holding down from 1000 ms steps at once, because the direction is new. It steps again
  // at 1201 ms, since exactly 200 ms does not count. Releasing sets lastNavDir to 0, so the next
  // press steps at once.
  if (dir != 0 && (dir != c.lastNavDir || now - c.lastNavTicks > kNavRepeatMs)) {
    if (list && (dir == 1 || dir == 2)) {
      // The list moves its own selection; the pointer follows to the right end of the chosen row.
      SendKey(t, SDL_KEYDOWN, dir == 1 ? SDLK_UP : SDLK_DOWN);
      // The list has already handled the key, so its selected index is the new one. A zero-width
      // rect means there is no row to follow, and the pointer stays where it is.
      const SDL_Rect r = list->GetItemRect(list->GetSelectedIndex());
      if (r.w > 0) {
        c.rect.x = r.x + r.w - 2;
        c.rect.y = r.y;
        c.stickRestX = c.stickRestY = 0.0f;
      }
    } else {
      MoveTowards(t, dir);
    }
    c.lastNavTicks = now;
  }
  // Written even when no direction is held, so letting go and pressing the same direction again
  // counts as a fresh step.
  c.lastNavDir = dir;

  const float ax = Gamepad::GetAxis(SDL_CONTROLLER_AXIS_LEFTX);
  const float ay = Gamepad::GetAxis(SDL_CONTROLLER_AXIS_LEFTY);
  c.debug.stickX = ax;
  c.debug.stickY = ay;
  // Example: ax 0.5 over a 16 ms frame adds 160 * 0.5 * 0.016 = 1.28. The pointer moves one pixel
  // and keeps 0.28 for the next frame. The int cast truncates toward zero, so negative pushes keep
  // their remainder the same way.
  if (ax != 0.0f || ay != 0.0f) {
    const float s = static_cast<float>(dtMs) / 1000.0f;
    c.stickRestX += kStickPixelsPerSecond * ax * s;
    c.stickRestY += kStickPixelsPerSecond * ay * s;
    const int mx = static_cast<int>(c.stickRestX);
    const int my = static_cast<int>(c.stickRestY);
    c.rect.x += mx;
    c.rect.y += my;
    c.stickRestX -= static_cast<float>(mx);
    c.stickRestY -= static_cast<float>(my);
    c.debug.lastAction = "Analog " + std::to_string(static_cast<int>(100 * ax)) + "," +
                         std::to_string(static_cast<int>(100 * ay));
  } else {
    // A released stick drops its remainders, so the next push starts from whole pixels.
    c.stickRestX = c.stickRestY = 0.0f;
  }

  // Clamped after both the D-pad and stick moves, so the pointer stays within 0 to 319 and 0 to
  // 199.
  c.rect.x = std::clamp(c.rect.x, 0, 319);
  c.rect.y = std::clamp(c.rect.y, 0, 199);
  // Motion is sent only when the position changed, so a resting pointer sends nothing.
  if (c.rect.x != c.lastSentX || c.rect.y != c.lastSentY) {
    c.lastSentX = c.rect.x;
    c.lastSentY = c.rect.y;
    SendMotionTo(t);
  }

  c.debug.a = pad.IsDown(SDL_CONTROLLER_BUTTON_A);
  c.debug.b = pad.IsDown(SDL_CONTROLLER_BUTTON_B);
  c.debug.x = pad.IsDown(SDL_CONTROLLER_BUTTON_X);
  c.debug.y = pad.IsDown(SDL_CONTROLLER_BUTTON_Y);
  c.debug.lb = pad.IsDown(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  c.debug.rb = pad.IsDown(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);

  // On a list that has a selection, with the pointer off every target, A picks the row with Return
  // instead of clicking empty space.
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_A)) {
    if (list && list->GetSelectedIndex() >= 0 && !OnAnyTarget(t)) {
      c.debug.lastAction = "A (pick row)";
      PressKey(t, SDLK_RETURN);
    } else {
      c.debug.lastAction = "A (click)";
      SendClickTo(t, SDL_BUTTON_LEFT);
    }
  }
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_B)) {
    c.debug.lastAction = "B (back)";
    PressKey(t, SDLK_ESCAPE);
  }
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_X)) {
    c.debug.lastAction = "X (snap to zone)";
    SnapToNearest(t);
  }
  // The garage and diner shortcuts of the scenes act on the key's release.
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)) {
    c.debug.lastAction = "LB (garage)";
    SendKey(t, SDL_KEYUP, SDLK_g);
  }
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_Y)) {
    c.debug.lastAction = "Y (diner)";
    SendKey(t, SDL_KEYUP, SDLK_d);
  }
  if (pad.WasPressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
    c.debug.lastAction = "RB (enter)";
    PressKey(t, SDLK_RETURN);
  }
}

}  // namespace

// Replaces each key's texture, destroying the previous one first. Null bitmaps or surfaces are
// skipped and leave older entries in place. Without a renderer, the entry is stored as null and
// logged, and Draw skips it.
void GameCursor::LoadTextures(std::map<int, std::unique_ptr<Bitmap>>& bitmaps) {
  CursorState& c = Cursor();
  for (const auto& [key, bitmap] : bitmaps) {
    if (!bitmap || !bitmap->GetSurface()) continue;
    SDL_Surface* surface = bitmap->GetSurface();
    c.sizes[key] = Size{surface->w, surface->h};
    // The current type takes its size and texture as soon as its key is loaded, so no SetType call
    // is needed.
    if (key == c.type) {
      c.rect.w = surface->w;
      c.rect.h = surface->h;
    }
    auto old = c.textures.find(key);
    if (old != c.textures.end() && old->second) SDL_DestroyTexture(old->second);
    SDL_Texture* texture = gRenderer ? SDL_CreateTextureFromSurface(gRenderer, surface) : nullptr;
    if (!texture)
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to create cursor texture: %s", SDL_GetError());
    c.textures[key] = texture;
    if (key == c.type) c.texture = texture;
  }
}

// Sizes and the pointer rectangle are kept; nothing draws until textures are loaded again.
void GameCursor::FreeTextures() {
  CursorState& c = Cursor();
  for (auto& entry : c.textures)
    if (entry.second) SDL_DestroyTexture(entry.second);
  c.textures.clear();
  c.texture = nullptr;
}

void GameCursor::SetType(int type) {
  CursorState& c = Cursor();
  const auto it = c.textures.find(type);
  // A type that was never loaded is ignored. A loaded type whose texture failed is accepted, and
  // it draws nothing.
  if (it == c.textures.end()) return;
  const Size size = c.sizes[type];
  c.rect.w = size.w;
  c.rect.h = size.h;
  c.type = type;
  c.texture = it->second;
}

int GameCursor::GetType() {
  return Cursor().type;
}

void GameCursor::SetVisible(bool visible) {
  Cursor().visible = visible;
}

bool GameCursor::IsVisible() {
  return Cursor().visible;
}

void GameCursor::Draw() {
  const CursorState& c = Cursor();
  // Copies to rect, so the picture's top-left pixel is the pointer position and the drawn size is
  // the picture's own.
  if (c.visible && c.texture && gRenderer) SDL_RenderCopy(gRenderer, c.texture, nullptr, &c.rect);
}

void GameCursor::SetGamepadMode(bool on) {
  Cursor().gamepadMode = on;
}

bool GameCursor::IsGamepadMode() {
  return Cursor().gamepadMode;
}

SDL_Rect GameCursor::GetRect() {
  return Cursor().rect;
}

// The order matters. The connection is recorded for the debug panel before any early return. The
// text-input toggle returns before LB can reach StepCursor's garage key. While the on-screen
// keyboard is wanted, it takes the whole pad.
void GameCursor::UpdateGamepad(Scene* scene, unsigned long dtMs) {
  CursorState& c = Cursor();
  c.debug.connected = Gamepad::IsOpen();
  // Nothing moves in mouse mode or without a controller.
  if (!Gamepad::IsOpen() || !c.gamepadMode) return;
  // A null scene passes these checks and steps an empty target: the stick still moves the pointer,
  // but every event goes nowhere.
  if (scene && !scene->ShowsCursor()) return;
  const PadButtons pad = Gamepad::GetButtons();
  if (scene && SDL_IsTextInputActive() &&
      (pad.WasPressed(SDL_CONTROLLER_BUTTON_BACK) || pad.WasPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))) {
    // While a scene takes text, BACK and LB hide and show the keyboard (LB does not go to the garage).
    OnScreenKeyboard::ToggleDismissed();
    return;
  }
  if (scene && OnScreenKeyboard::IsWanted()) {
    // D-pad up on the keyboard's top row dismisses the keyboard and puts the pointer on the
    // scene's nearest zone.
    if (OnScreenKeyboard::IsOnTopRow() && pad.WasPressed(SDL_CONTROLLER_BUTTON_DPAD_UP)) {
      OnScreenKeyboard::ToggleDismissed();
      SnapToNearestZone(scene);
    } else {
      const CursorTarget t = SceneTarget(scene);
      // The keyboard's events reach the scene through Deliver, with the same fall-through to the
      // unused-key handler.
      OnScreenKeyboard::HandleGamepad(pad, NowMs(), [&t](SDL_Event& e) { Deliver(t, e); });
    }
    return;
  }
  StepCursor(SceneTarget(scene), pad, dtMs);
}

void GameCursor::UpdateGamepadInDialog(Dialog* dialog, unsigned long dtMs) {
  CursorState& c = Cursor();
  c.debug.connected = Gamepad::IsOpen();
  // No text-input or on-screen keyboard handling here; a null dialog does nothing.
  if (!Gamepad::IsOpen() || !c.gamepadMode || !dialog) return;
  StepCursor(DialogTarget(dialog), Gamepad::GetButtons(), dtMs);
}

void GameCursor::SnapToNearestZone(Scene* scene) {
  SnapToNearest(SceneTarget(scene));
}

// A shown dialog with no targets falls back to the scene's, so the pointer still has somewhere to
// go.
std::vector<SDL_Rect> GameCursor::GetNavTargets(Scene* scene) {
  if (!scene) return {};
  Dialog* d = scene->GetDialog();
  if (d && d->IsShown()) {
    std::vector<SDL_Rect> rects = d->GetNavRects();
    if (!rects.empty()) return rects;
  }
  return scene->GetNavRects();
}

void GameCursor::MoveInDirection(Scene* scene, int dir) {
  MoveTowards(SceneTarget(scene), dir);
}

// Example: the rect {100, 50, 40, 20} centres the pointer at (120, 60). Dropping the remainders
// keeps an old stick fraction from nudging the pointer off the new centre.
void GameCursor::CenterOnRect(const SDL_Rect& r) {
  CursorState& c = Cursor();
  c.rect.x = std::clamp(r.x + r.w / 2, 0, 319);
  c.rect.y = std::clamp(r.y + r.h / 2, 0, 199);
  c.stickRestX = c.stickRestY = 0.0f;
}

void GameCursor::SendMotion(Scene* scene) {
  SendMotionTo(SceneTarget(scene));
}

void GameCursor::SendClick(Scene* scene, int button) {
  SendClickTo(SceneTarget(scene), button);
}

void GameCursor::SendKeyEvent(Scene* scene, Uint32 type, SDL_Keycode key) {
  SendKey(SceneTarget(scene), type, key);
}

void GameCursor::SetUnusedKeyHandler(std::function<void(const SDL_Event&)> handler) {
  Cursor().unusedKeyHandler = std::move(handler);
}

const GamepadDebugState& GameCursor::GetGamepadDebugState() {
  return Cursor().debug;
}

// The connected row shows the controller's name when one is open. The stick and held-button rows
// appear only then, and last action appears only once something has been recorded.
std::vector<DebugRow> GameCursor::GetGamepadDebugRows() {
  const CursorState& c = Cursor();
  std::vector<DebugRow> rows;
  rows.push_back({"connected", Gamepad::IsOpen() ? Gamepad::GetName() : "no"});
  rows.push_back({"active", c.gamepadMode ? "yes" : "no"});
  rows.push_back({"mouse", std::to_string(c.rect.x) + ", " + std::to_string(c.rect.y)});
  if (Gamepad::IsOpen()) {
    rows.push_back({"left stick", "X=" + std::to_string(static_cast<int>(100 * c.debug.stickX)) +
                                      "% Y=" + std::to_string(static_cast<int>(100 * c.debug.stickY)) + "%"});
    std::string held;
    if (c.debug.a) held += "A ";
    if (c.debug.b) held += "B ";
    if (c.debug.x) held += "X ";
    if (c.debug.y) held += "Y ";
    if (c.debug.lb) held += "LB ";
    if (c.debug.rb) held += "RB ";
    rows.push_back({"buttons", held.empty() ? "none" : held});
  }
  if (!c.debug.lastAction.empty()) rows.push_back({"last action", c.debug.lastAction});
  return rows;
}

// The same rows as "label: value" text, under a fixed heading line.
std::vector<std::string> GameCursor::GetGamepadDebugLines() {
  std::vector<std::string> lines{"=== GAMEPAD DEBUG ==="};
  for (const DebugRow& row : GetGamepadDebugRows()) lines.push_back(row.label + ": " + row.value);
  return lines;
}

// Leaves the pointer position, type, textures and input mode untouched. Because lastSent goes back
// to INT_MIN, the next step sends motion again.
void GameCursor::ResetGamepadState() {
  CursorState& c = Cursor();
  c.lastNavTicks = 0;
  c.lastNavDir = 0;
  c.stickRestX = c.stickRestY = 0.0f;
  c.lastSentX = c.lastSentY = INT_MIN;
  c.debug = GamepadDebugState{};
}

// Only mouse motion moves the pointer; controller events switch the mode and leave the pointer
// where it is.
void GameCursor::UpdateInputMode(const SDL_Event& e) {
  CursorState& c = Cursor();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      c.rect.x = e.motion.x;
      c.rect.y = e.motion.y;
      // Any real mouse motion returns to mouse mode at once, even in the middle of gamepad use.
      c.gamepadMode = false;
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A worn stick rests short of this; only a clear push counts as controller input.
      if (std::abs(static_cast<int>(e.caxis.value)) > 12000) c.gamepadMode = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      c.gamepadMode = true;
      break;
    default:
      break;
  }
}
