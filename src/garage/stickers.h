#pragma once

#include <SDL.h>

#include <string>

// A cell of the sticker dialog.
constexpr int kStickerCellW = 66;
constexpr int kStickerCellH = 33;

// The name a custom sticker is listed under: the file's stem in lower case with its first letter in
// upper case ("ACE.png" is "Ace").
std::string CustomStickerDisplayName(const std::string& fileName);
// A w x h picture in the cell at (x, y): shrunk to fit (never enlarged) and centred.
SDL_Rect FitStickerInCell(int w, int h, int x, int y);
