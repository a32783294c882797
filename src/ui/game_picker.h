#pragma once

#include <SDL.h>

#include <vector>

// One installed, playable version: game 0 or 1, Amiga or DOS.
struct GameChoice {
  int game = 0;
  bool dos = false;
};

// Asks which of the choices (two or more) to play, with its own event loop on the program's
// renderer. *choice is the preselected version on entry and the pick on return. False when the user
// backs out (Escape, B, closing the window), leaving *choice as it was; true at once, *choice
// unchanged, when the screen cannot be made.
bool RunGamePicker(SDL_Renderer* renderer, const std::vector<GameChoice>& choices, GameChoice* choice);
