/*
 * Renders text in a bitmap font into a new surface that becomes this bitmap's picture. SetText
 * splits the text at each newline and sizes the surface from the line count and the widest line.
 * It tints the font with the label's colour while writing and sets it back to white afterwards.
 * Init must run first, because SetText uses the font and line height it stores.
 */
#include "ui/label.h"

#include <SDL.h>

#include <algorithm>

void Label::Init(SFont_Font* font, int x, int y, int color) {
  font_ = font;
  color_ = color;
  lineHeight_ = SFont_TextHeight(font);
  SetPosition(x, y);
  SetVisible(true);
}

void Label::SplitLines(const std::string& text) {
  lines_.clear();
  size_t start = 0;
  // A trailing newline adds no empty last line, and an empty text gives no lines: "a\nb\n" gives
  // two lines, while "a\n\nb" gives three.
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines_.push_back(text.substr(start));
      break;
    }
    lines_.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

void Label::SetText(const std::string& text, bool center, int width) {
  SplitLines(text);
  // At least one row, so an empty text still gets a picture one line high.
  const int rows = std::max<int>(1, static_cast<int>(lines_.size()));
  const int height = lineHeight_ * rows;
  int widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, SFont_TextWidth(font_, line.c_str()));
  // With width 0 and a widest line of 60, the picture is 62 wide.
  const int w = width >= 1 ? width : widest + 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Label::SetText - could not create surface: %s",
                 SDL_GetError());
    return;
  }
  // Starts fully transparent.
  SDL_FillRect(s, nullptr, 0);
  if (font_ && font_->Surface) {
    SDL_SetSurfaceColorMod(font_->Surface, static_cast<Uint8>((color_ >> 16) & 0xFF),
                           static_cast<Uint8>((color_ >> 8) & 0xFF), static_cast<Uint8>(color_ & 0xFF));
    for (size_t i = 0; i < lines_.size(); ++i) {
      // Centring needs a positive width, so with width 0 every line starts at x 0 even when center
      // is set. With width 100, a 40-pixel line starts at x 30.
      const int x = center && width > 0 ? (width - SFont_TextWidth(font_, lines_[i].c_str())) / 2 : 0;
      SFont_Write(s, font_, x, lineHeight_ * static_cast<int>(i), lines_[i].c_str());
    }
    SDL_SetSurfaceColorMod(font_->Surface, 255, 255, 255);
  }
  SetSurface(s);
  srcRect_ = {0, 0, w, height};
  SetSize(w, height);
}
