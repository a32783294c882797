#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_panel.h"

class Bitmap;
class Dialog;
class Scene;

// What the debug mode shows of the gamepad cursor.
struct GamepadDebugState {
  bool connected = false;
  float stickX = 0.0f;
  float stickY = 0.0f;
  bool a = false;
  bool b = false;
  bool x = false;
  bool y = false;
  bool lb = false;
  bool rb = false;
  std::string lastAction;
};

// The one mouse pointer the game draws itself (start-up hides the system pointer then), with the
// mouse/gamepad input mode. Its picture's top-left pixel sits at the pointer position, in 320x200
// coordinates. In gamepad mode the controller moves the same pointer (the virtual cursor) and turns
// its buttons into mouse and key events handed straight to the scene, so scenes need no controller
// code. Process-wide; main thread only.
class GameCursor {
 public:
  // One texture per pointer type from the asset manager's pointer pictures (keys 0 to 5); the
  // current type takes its picture at once. A texture that cannot be made is logged and draws nothing.
  static void LoadTextures(std::map<int, std::unique_ptr<Bitmap>>& bitmaps);
  // Destroys every texture; must run before the renderer goes.
  static void FreeTextures();
  // A type without a picture is ignored: the previous pointer stays.
  static void SetType(int type);
  static int GetType();
  static void SetVisible(bool visible);
  static bool IsVisible();
  // The picture at the pointer position on the program's renderer, when visible.
  static void Draw();
  static void SetGamepadMode(bool on);
  static bool IsGamepadMode();
  // Mouse motion moves the pointer and selects mouse mode; a controller button or a stick pushed
  // beyond 12000 selects gamepad mode; everything else changes nothing.
  static void UpdateInputMode(const SDL_Event& e);
  // The pointer position and the size of the current picture.
  static SDL_Rect GetRect();

  // Once a frame, in gamepad mode with a controller: the on-screen keyboard while the scene takes
  // text, else D-pad steps between the scene's targets (at once, then every 200 ms while held), the
  // left stick (160 pixels a second at full deflection) and the buttons: A click, B Escape, X snap,
  // LB 'g', Y 'd', RB Return. Reads the controller as Gamepad::Poll left it.
  static void UpdateGamepad(Scene* scene, unsigned long dtMs);
  // The same for a dialog that the main loop shows over the scene (the quit dialog), without the
  // on-screen keyboard.
  static void UpdateGamepadInDialog(Dialog* dialog, unsigned long dtMs);
  // The pointer onto the centre of the nearest target, or (160, 100) when there is none; no event.
  static void SnapToNearestZone(Scene* scene);
  // The shown dialog's buttons and zones when it has any, else the scene's enabled zones.
  static std::vector<SDL_Rect> GetNavTargets(Scene* scene);
  // dir 1 up, 2 down, 3 left, 4 right: onto the best target that way; nothing when none lies there.
  static void MoveInDirection(Scene* scene, int dir);
  // The pointer onto r's centre, clamped to the screen; the stick's leftover fractions are dropped.
  static void CenterOnRect(const SDL_Rect& r);
  // Synthetic events at the pointer, handed straight to the scene.
  static void SendMotion(Scene* scene);
  static void SendClick(Scene* scene, int button);
  static void SendKeyEvent(Scene* scene, Uint32 type, SDL_Keycode key);
  // Where a synthetic key event goes when the scene leaves it unused: the main loop's own keys, so
  // that B opens the quit dialog as Escape does. Empty: nowhere.
  static void SetUnusedKeyHandler(std::function<void(const SDL_Event&)> handler);

  static const GamepadDebugState& GetGamepadDebugState();
  static std::vector<DebugRow> GetGamepadDebugRows();
  static std::vector<std::string> GetGamepadDebugLines();
  // Forgets the D-pad timing, the stick's fractions, the last position sent and the debug state.
  static void ResetGamepadState();
};
