#pragma once

#include <SDL.h>

#include <filesystem>

// Asks the user for the game data directory. Returns the chosen directory, or an empty path when
// the user backs out. Stand-in: returns an empty path.
std::filesystem::path RunConfigScreen(SDL_Renderer* renderer);
