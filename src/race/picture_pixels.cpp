/*
 * Wraps an SDL surface for per-pixel reads. The constructor locks the surface when needed and
 * caches its geometry, and it takes a direct mask-and-shift path for unpaletted 32-bit formats
 * with full 8-bit channels. Every other format goes through Converted. The destructor unlocks only
 * what the constructor locked.
 */
#include "race/picture_pixels.h"

PicturePixels::PicturePixels(SDL_Surface* surface) : surface_(surface) {
  // On a null or empty surface, or a failed lock, pixels_ stays null, so Valid() is false.
  if (!surface || surface->w <= 0 || surface->h <= 0) return;
  if (SDL_MUSTLOCK(surface)) {
    if (SDL_LockSurface(surface) != 0) return;
    locked_ = true;
  }
  pixels_ = static_cast<const uint8_t*>(surface->pixels);
  width_ = surface->w;
  height_ = surface->h;
  pitch_ = surface->pitch;
  bytesPerPixel_ = surface->format->BytesPerPixel;
  const SDL_PixelFormat* f = surface->format;
  // A loss of 0 means each channel fills a whole byte, so mask and shift alone yield 0..255.
  direct_ = f->BytesPerPixel == 4 && f->palette == nullptr && f->Rloss == 0 && f->Gloss == 0 &&
            f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0);
  if (direct_) {
    const uint32_t masks[4] = {f->Rmask, f->Gmask, f->Bmask, f->Amask};
    const uint8_t shifts[4] = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    for (int c = 0; c < 4; ++c) {
      masks_[c] = masks[c];
      shifts_[c] = shifts[c];
    }
    // With no alpha mask, the alpha term in At is 0, so this ORs in an alpha of 255.
    alphaFill_ = f->Amask == 0 ? 0xFF000000u : 0;
  }
}

PicturePixels::~PicturePixels() {
  if (locked_) SDL_UnlockSurface(surface_);
}

uint32_t PicturePixels::Converted(const uint8_t* p) const {
  uint32_t v = 0;
  switch (bytesPerPixel_) {
    case 1:
      v = p[0];
      break;
    case 2: {
      uint16_t w;
      SDL_memcpy(&w, p, 2);
      v = w;
      break;
    }
    case 3:
      // Three-byte pixels are assembled by hand, in the surface's byte order.
      v = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16) : (p[0] << 16 | p[1] << 8 | p[2]);
      break;
    default:
      SDL_memcpy(&v, p, 4);
      break;
  }
  uint8_t r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
}
