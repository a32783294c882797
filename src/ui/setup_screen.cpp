#include "ui/setup_screen.h"

std::filesystem::path RunConfigScreen(SDL_Renderer*) {
  return {};
}
