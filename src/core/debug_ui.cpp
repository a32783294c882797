/*
 * Empty hooks: init returns 0, nothing is active or wants input, there is no texture, render draws
 * nothing, and the viewport is zero.
 */
#include "core/debug_ui.h"

int DebugUiInit(SDL_Window*, SDL_Renderer*) {
  return 0;
}
void DebugUiShutdown() {}
bool DebugUiIsActive() {
  return false;
}
bool DebugUiWantsInput() {
  return false;
}
SDL_Texture* DebugUiGetGameTexture() {
  return nullptr;
}
void DebugUiRender(const std::vector<DebugPanel>&) {}
SDL_Rect DebugUiGetGameViewport() {
  return SDL_Rect{0, 0, 0, 0};
}
