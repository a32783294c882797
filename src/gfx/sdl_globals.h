#pragma once

#include <SDL.h>

// The program window and the one renderer every drawable draws on. Made by start-up, destroyed at
// shutdown after everything that holds a texture has been released.
extern SDL_Window* gWindow;
extern SDL_Renderer* gRenderer;
