#pragma once

#include <SDL.h>

#include <map>
#include <memory>

class Bitmap;
class Scene;

// The one mouse pointer the game draws itself (the system pointer stays hidden), with the
// mouse/gamepad input mode. Its picture's top-left pixel sits at the pointer position, in 320x200
// coordinates. Process-wide; main thread only.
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
  static void UpdateGamepad(Scene* scene, unsigned long dtMs);
};
