#include "ui/game_picker.h"

bool RunGamePicker(SDL_Renderer*, const std::vector<GameChoice>& choices, GameChoice* choice) {
  if (choices.empty() || !choice) return false;
  *choice = choices.front();
  return true;
}
