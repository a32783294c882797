#pragma once

#include <SDL.h>

#include "gfx/sfont.h"

// The two-line "PAUSED" banner, 320 pixels wide and transparent around the text; the caller frees the
// surface. NULL without a surface.
SDL_Surface* MakePauseBanner(SFont_Font* font);
// Darkens the frame and draws the banner centred vertically (made on first use with the main font).
void DrawPauseBanner();

// Releases the banner made by DrawPauseBanner (before the renderer goes).
void ReleasePauseBanner();
