#include "core/game_cursor.h"

#include <cstdlib>

namespace {
bool gVisible = true;
bool gGamepadMode = false;
int gType = 1;
SDL_Rect gRect{0, 0, 0, 0};
}  // namespace

void GameCursor::LoadTextures(std::map<int, std::unique_ptr<Bitmap>>&) {}
void GameCursor::FreeTextures() {}
void GameCursor::SetType(int type) {
  gType = type;
}
void GameCursor::SetVisible(bool visible) {
  gVisible = visible;
}
void GameCursor::Draw() {}
void GameCursor::SetGamepadMode(bool on) {
  gGamepadMode = on;
}
bool GameCursor::IsGamepadMode() {
  return gGamepadMode;
}
void GameCursor::UpdateGamepad(Scene*, unsigned long) {}

void GameCursor::UpdateInputMode(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      gRect.x = e.motion.x;
      gRect.y = e.motion.y;
      gGamepadMode = false;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (std::abs(static_cast<int>(e.caxis.value)) > 12000) gGamepadMode = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      gGamepadMode = true;
      break;
    default:
      break;
  }
}
