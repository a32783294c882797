#include "game/save_self_test.h"

#include <SDL.h>

bool RunSaveSelfTest() {
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "selftest: save FAILED");
  return false;
}
