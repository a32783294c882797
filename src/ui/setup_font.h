#pragma once

#include <SDL.h>

#include <string>

// The small bitmap font of the setup screen and the game picker, built into the program: 5x7 glyphs
// in an 8-row cell, proportional, drawn at a whole-number size. Size 1 is the 8-pixel text font,
// size 2 the 16-pixel title font. Characters outside '!'..'~' draw as blanks.
class SetupFont {
 public:
  explicit SetupFont(int size) : size_(size < 1 ? 1 : size) {}

  int TextHeight() const { return 8 * size_; }
  int TextWidth(const std::string& text) const;
  // White glyphs with their top-left corner at (x, y), clipped to the surface.
  void Write(SDL_Surface* surface, int x, int y, const std::string& text) const;
  // Centred on the surface's width.
  void WriteCenter(SDL_Surface* surface, int y, const std::string& text) const;

 private:
  int size_;
};
