#pragma once

#include <SDL.h>

#include <map>
#include <memory>

class Bitmap;
class Scene;

// The one mouse pointer, with the mouse/gamepad input mode. Stand-in: it keeps the input mode and
// position but draws nothing until the pointer pictures are loaded by the asset manager.
class GameCursor {
 public:
  static void LoadTextures(std::map<int, std::unique_ptr<Bitmap>>& bitmaps);
  static void FreeTextures();
  static void SetType(int type);
  static void SetVisible(bool visible);
  static void Draw();
  static void SetGamepadMode(bool on);
  static bool IsGamepadMode();
  // Mouse motion moves the pointer and selects mouse mode; controller input selects gamepad mode.
  static void UpdateInputMode(const SDL_Event& e);
  static void UpdateGamepad(Scene* scene, unsigned long dtMs);
};
