#pragma once

#include <SDL.h>

#include <vector>

// One installed, playable version: game 0 or 1, Amiga or DOS.
struct GameChoice {
  int game = 0;
  bool dos = false;
};

// Lets the user pick one of the choices; *choice is the start value and the result. False when the
// user backs out. Stand-in: keeps the first choice.
bool RunGamePicker(SDL_Renderer* renderer, const std::vector<GameChoice>& choices, GameChoice* choice);
