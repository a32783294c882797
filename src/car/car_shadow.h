#pragma once

#include "gfx/bitmap.h"

// The dark bar under a car: width x 4 pixels with rounded ends, repainted on every draw.
class CarShadow : public Bitmap {
 public:
  // The surface only; the texture is made by the first draw.
  explicit CarShadow(int width);
  ~CarShadow() override = default;

  // Repaints the bar, remakes the texture, then draws it when visible.
  void Draw() override;
  int GetWidth() const { return width_; }

 private:
  int width_;
};
