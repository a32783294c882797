#pragma once

#include <SDL.h>

#include <vector>

// Pictures of keyboard keys and controller buttons for on-screen help, cut from two icon sheets that
// the program draws itself (16x16 cells, 12 across) and recoloured for the background they go on.
namespace icons {

// sheet 0 the keyboard keys, 1 the controller buttons; index = row x 12 + column, below 0 an empty
// 16-pixel gap.
struct Cell {
  int sheet = 0;
  int index = 0;
};

inline Cell KeyCell(int index) {
  return Cell{0, index};
}
inline Cell PadCell(int index) {
  return Cell{1, index};
}

}  // namespace icons

// The controller sheet for a non-zero argument, else the keyboard sheet; both are decoded on the first
// call and kept for the run. Null when decoding failed (tried once only).
SDL_Surface* GetIconSheet(int sheet);
// {16 x (index mod 12), 16 x (index / 12), 16, 16}.
SDL_Rect CellRect(int index);
// A new 16-pixel-high strip of the cells side by side, recoloured by RecolorStrip; the caller frees it.
// Null for an empty list, when no cell could be drawn, or on failure. Colours are packed red in bits
// 0-7, green 8-15, blue 16-23.
SDL_Surface* MakeIconStrip(const std::vector<icons::Cell>& cells, Uint32 lightColor, Uint32 darkColor);
// Every pixel that is not transparent becomes lightColor when its red is 128 or more, else darkColor,
// both opaque.
void RecolorStrip(SDL_Surface* strip, Uint32 lightColor, Uint32 darkColor);
