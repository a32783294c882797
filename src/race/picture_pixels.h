#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

// Reads the pixels of a picture's surface as race-view colour words (red in the low byte). A 32-bit
// surface is read by its masks; any other format through SDL. The surface is locked, when it needs
// that, for the reader's lifetime, so a pass locks a picture once, not per pixel.
class PicturePixels {
 public:
  explicit PicturePixels(SDL_Surface* surface);
  ~PicturePixels();
  PicturePixels(const PicturePixels&) = delete;
  PicturePixels& operator=(const PicturePixels&) = delete;

  // A surface with pixels to read.
  bool Valid() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixel (x, y), inside the picture; alpha 255 for formats without alpha.
  uint32_t At(int x, int y) const {
    const uint8_t* p = pixels_ + static_cast<ptrdiff_t>(y) * pitch_ + x * bytesPerPixel_;
    if (!direct_) return Converted(p);
    uint32_t v;
    std::memcpy(&v, p, 4);
    return ((v & masks_[0]) >> shifts_[0]) | ((v & masks_[1]) >> shifts_[1]) << 8 |
           ((v & masks_[2]) >> shifts_[2]) << 16 | ((v & masks_[3]) >> shifts_[3]) << 24 | alphaFill_;
  }
  static uint8_t Alpha(uint32_t colour) { return static_cast<uint8_t>(colour >> 24); }

 private:
  // Any other format, through SDL.
  uint32_t Converted(const uint8_t* p) const;

  SDL_Surface* surface_ = nullptr;
  bool locked_ = false;
  const uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  int bytesPerPixel_ = 0;
  // 32-bit formats without a palette: each channel's mask and shift, and the alpha for none.
  bool direct_ = false;
  uint32_t masks_[4] = {};
  uint8_t shifts_[4] = {};
  uint32_t alphaFill_ = 0;
};
