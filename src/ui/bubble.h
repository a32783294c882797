#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/drawable.h"

// A speech balloon with black text centred over it; it hides itself 5000 ms of game time after it
// was shown.
class Bubble : public IDrawable {
 public:
  Bubble(const std::string& text, int style, bool visible);
  ~Bubble() override;
  Bubble(const Bubble&) = delete;
  Bubble& operator=(const Bubble&) = delete;

  // Style 1 or 2, anything else is style 0.
  void SetStyle(int style);
  void RenderText(const std::string& text);
  void SetText(const std::string& text) { RenderText(text); }
  // Showing a hidden bubble starts its time.
  void SetVisible(bool visible) override;
  bool IsVisible() const { return visible_; }
  void Draw() override;

  SDL_Rect GetTextRect() const { return textRect_; }

 private:
  bool visible_ = false;
  uint64_t shownAtMs_ = 0;
  int style_ = 0;
  SDL_Surface* textSurface_ = nullptr;
  SDL_Texture* textTexture_ = nullptr;
  SDL_Rect textRect_{0, 0, 0, 0};
  // Owned by the bitmap cache.
  Bitmap* balloon_ = nullptr;
  SDL_Point balloonPos_{80, 30};
};
