#pragma once

#include <SDL.h>

#include "gfx/drawable.h"

// A filled rectangle with a one-pixel outline `inset` pixels in from its edge (the ring outside the
// outline takes the fill). Only red, green and blue are used: the picture is opaque.
struct RectangleConfig {
  SDL_Rect rect{0, 0, 0, 0};
  SDL_Color fill{0, 0, 0, 255};
  SDL_Color outline{0, 0, 0, 255};
  int inset = 0;
};

class Rectangle : public IDrawable {
 public:
  explicit Rectangle(RectangleConfig config);
  ~Rectangle() override;
  Rectangle(const Rectangle&) = delete;
  Rectangle& operator=(const Rectangle&) = delete;

  // (Re)builds the picture from the config.
  void Fill();
  void Draw() override;
  void SetVisible(bool visible) override { visible_ = visible; }
  const RectangleConfig& GetConfig() const { return config_; }

 private:
  RectangleConfig config_;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool visible_ = true;
};
