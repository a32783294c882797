/*
 * Both start null, and drawing code checks the renderer before use.
 */
#include "gfx/sdl_globals.h"

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
