#pragma once

#include <SDL.h>

#include <vector>

#include "core/debug_panel.h"

// Hooks of a debug user interface. There is none: every hook reports "inactive", so the main loop's
// debug branches never run.
int DebugUiInit(SDL_Window* window, SDL_Renderer* renderer);
void DebugUiShutdown();
bool DebugUiIsActive();
bool DebugUiWantsInput();
SDL_Texture* DebugUiGetGameTexture();
// Shows the panels of this frame beside the game.
void DebugUiRender(const std::vector<DebugPanel>& panels);
SDL_Rect DebugUiGetGameViewport();
