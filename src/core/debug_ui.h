#pragma once

#include <SDL.h>

// Hooks of a debug user interface. There is none: every hook reports "inactive", so the main loop's
// debug branches never run.
int DebugUiInit(SDL_Window* window, SDL_Renderer* renderer);
void DebugUiShutdown();
bool DebugUiIsActive();
bool DebugUiWantsInput();
SDL_Texture* DebugUiGetGameTexture();
void DebugUiRender();
SDL_Rect DebugUiGetGameViewport();
