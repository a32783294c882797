/*
 * Owns one SDL surface and a texture made from it. Every loader or editor replaces or changes
 * surface_ and then calls UpdateTexture, which destroys the old texture and builds a new one on
 * gRenderer. Draw and DrawRegion copy from that texture, so pixel edits show only after it is
 * remade. Copying duplicates the surface rather than sharing it, and Release frees both before a
 * bitmap takes another's picture. The free functions at the end serve loaders: blending-free
 * surface copies, PNG encoding through lodepng, and decoding images held in memory.
 */
#include "gfx/bitmap.h"

#include <SDL_image.h>
#include <lodepng.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "gfx/sdl_globals.h"

namespace {

// Surfaces whose rows are exactly width x 4 bytes are what the pixel loops index directly.
uint32_t* PixelRow(SDL_Surface* s, int y) {
  // Row y starts y * pitch bytes into the pixels. The size_t product keeps large offsets from
  // overflowing int.
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}

SDL_Surface* NewArgbSurface(int w, int h, int depth) {
  // The masks put alpha in the top byte, then red, green and blue, so each 32-bit pixel reads
  // 0xAARRGGBB.
  return SDL_CreateRGBSurface(0, w, h, depth, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}

}  // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int w, int h, int depth) {
  surface_ = NewArgbSurface(w, h, depth);
  // On failure the surface stays null and both rects stay zero, so Draw shows nothing.
  if (!surface_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create surface: %s", SDL_GetError());
    return;
  }
  rect_ = {0, 0, w, h};
  srcRect_ = rect_;
  UpdateTexture();
}

// The base initializer copies the IDrawable part. This object's members still hold their defaults,
// so CopyPictureOf can fill them without freeing anything first.
Bitmap::Bitmap(const Bitmap& other) : IDrawable(other) {
  CopyPictureOf(other);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // Self-assignment must stop here, because Release would free the very surface CopyPictureOf is
  // about to copy.
  if (this == &other) return *this;
  Release();
  CopyPictureOf(other);
  return *this;
}

Bitmap::~Bitmap() {
  Release();
}

void Bitmap::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  // Nulling the pointers lets Release run again, as in assignment followed by the destructor,
  // without freeing twice.
  texture_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

void Bitmap::CopyPictureOf(const Bitmap& other) {
  visible_ = other.visible_;
  rect_ = other.rect_;
  srcRect_ = other.srcRect_;
  if (!other.surface_) return;
  // Converting to the source's own format is a full pixel copy. This gives the bitmap a surface of
  // its own to free. On failure the rects are already copied but no surface is kept.
  surface_ = SDL_ConvertSurface(other.surface_, other.surface_->format, 0);
  if (!surface_) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not copy surface: %s", SDL_GetError());
    return;
  }
  // The copy keeps the source's blend mode and colour modulation.
  SDL_BlendMode mode;
  if (SDL_GetSurfaceBlendMode(other.surface_, &mode) == 0) SDL_SetSurfaceBlendMode(surface_, mode);
  UpdateTexture();
}

void Bitmap::CopyFrom(const Bitmap* other) {
  if (other) *this = *other;
}

void Bitmap::Draw() {
  if (!visible_ || !texture_ || !gRenderer) return;
  // A source rect without size means the whole texture. A default bitmap's {0, 0, 0, 0} draws the
  // full texture scaled into rect_.
  const bool whole = srcRect_.w < 1 || srcRect_.h < 1;
  SDL_RenderCopy(gRenderer, texture_, whole ? nullptr : &srcRect_, &rect_);
}

void Bitmap::SetSize(int w, int h) {
  rect_.w = w;
  rect_.h = h;
}

void Bitmap::SetPosition(int x, int y) {
  rect_.x = x;
  rect_.y = y;
}

SDL_Rect Bitmap::GetSurfaceRect() const {
  if (!surface_) return {0, 0, 0, 0};
  return {0, 0, surface_->w, surface_->h};
}

void Bitmap::AlignVertically(int edge, bool margin) {
  const int m = margin ? 10 : 0;
  // Edge 1 with margin gives y 10. Any other edge, for a 30-high bitmap with margin, gives 200 -
  // 30 - 10 = 160.
  rect_.y = edge == 1 ? m : 200 - rect_.h - m;
}

void Bitmap::PlaceAbove(const Bitmap& other) {
  rect_.y = other.rect_.y - rect_.h;
}

void Bitmap::LoadBitmap(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Bitmap::LoadBitmap error, could not load surface %s\n",
                path.c_str());
    // A failed load drops the old picture and texture too, so the bitmap draws nothing rather than
    // a stale image.
    Release();
    return;
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  // rect_ resets to the file's size at the origin, so any earlier position is lost.
  rect_ = {0, 0, s->w, s->h};
  srcRect_ = rect_;
  UpdateTexture();
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "Loaded bitmap %s, size %d x %d\n", path.c_str(), s->w, s->h);
}

void Bitmap::LoadFromSurface(SDL_Surface* src) {
  if (!src) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Source surface is null!");
    return;
  }
  SDL_Surface* copy =
      SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, src->format->BitsPerPixel, src->format->format);
  if (!copy) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create surface: %s", SDL_GetError());
    return;
  }
  // CopySurfacePixels turns blending off for the blit, so src's alpha is copied instead of mixed
  // onto the new surface.
  if (CopySurfacePixels(src, nullptr, copy) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not copy surface: %s", SDL_GetError());
    SDL_FreeSurface(copy);
    return;
  }
  // The old surface is freed only once the copy has succeeded, so a failure above leaves the
  // previous picture in place.
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = copy;
  rect_ = {0, 0, copy->w, copy->h};
  srcRect_ = rect_;
  if (!UpdateTexture()) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create SDL texture: %s", SDL_GetError());
  }
}

void Bitmap::LoadFromColors(const std::vector<HmLibColor>& colors, int w, int h, bool opaque,
                            bool blackOpaque, bool useAlpha) {
  // The check multiplies in size_t so w * h cannot overflow int. For example, 320 x 200 needs
  // exactly 64000 colours.
  if (w < 0 || h < 0 || colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                 "The size of the color vector does not match the specified width and height.");
    return;
  }
  // These masks make each pixel 0xRRGGBBAA, matching the shifts used below.
  SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  if (!s) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create SDL surface: %s", SDL_GetError());
    return;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = PixelRow(s, y);
    for (int x = 0; x < w; ++x) {
      const HmLibColor& c = colors[static_cast<size_t>(y) * w + x];
      uint8_t a;
      // opaque beats useAlpha, which beats blackOpaque. Only with all three false does pure black
      // become transparent.
      if (opaque) {
        a = 255;
      } else if (useAlpha) {
        a = c.a;
      } else if (blackOpaque) {
        a = 255;
      } else {
        // Black is the transparent colour of the game's pictures.
        a = (c.r == 0 && c.g == 0 && c.b == 0) ? 0 : 255;
      }
      row[x] = (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | a;
    }
  }
  SDL_UnlockSurface(s);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  // Only the source rect is set here; rect_ keeps its previous position and size.
  srcRect_ = {0, 0, w, h};
  if (!UpdateTexture()) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create SDL texture: %s", SDL_GetError());
  }
}

void Bitmap::SetSurface(SDL_Surface* s) {
  // Passing the current surface again keeps it and only rebuilds the texture. A different surface
  // frees the old one first.
  if (surface_ && surface_ != s) SDL_FreeSurface(surface_);
  surface_ = s;
  UpdateTexture();
}

bool Bitmap::UpdateTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  // Without a renderer the texture stays null and Draw skips the bitmap. A later UpdateTexture
  // call can still make it.
  if (!surface_ || !gRenderer) return false;
  texture_ = SDL_CreateTextureFromSurface(gRenderer, surface_);
  if (!texture_) return false;
  // The blend mode makes the surface's alpha count when drawing, so transparent pixels show what
  // lies beneath.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return true;
}

void Bitmap::DrawRegion(const SDL_Rect& src, const SDL_Rect* dst) {
  // Unlike Draw, visibility is not checked, and a src without size draws nothing instead of the
  // whole texture.
  if (!texture_ || !gRenderer || src.w <= 0 || src.h <= 0) return;
  SDL_RenderCopy(gRenderer, texture_, &src, dst);
}

void Bitmap::Crop(SDL_Rect r) {
  if (!surface_ || r.w <= 0 || r.h <= 0) return;
  const SDL_PixelFormat* f = surface_->format;
  // The new surface uses the same depth and masks as the current one, so the cropped copy keeps
  // the pixel format.
  SDL_Surface* s = SDL_CreateRGBSurface(0, r.w, r.h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!s) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Could not create surface: %s", SDL_GetError());
    return;
  }
  // Part r lands at the new surface's corner.
  CopySurfacePixels(surface_, &r, s);
  SDL_FreeSurface(surface_);
  surface_ = s;
  UpdateTexture();
}

void Bitmap::CreateMask(SDL_Surface* mask, SDL_Surface* target, SDL_Rect r) {
  if (!surface_ || !mask || !target) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                 "CreateMask requires 32bpp surfaces (src %d, mask %d, target %d)",
                 surface_ ? surface_->format->BitsPerPixel : 0, mask ? mask->format->BitsPerPixel : 0,
                 target ? target->format->BitsPerPixel : 0);
    return;
  }
  if (surface_->format->BytesPerPixel != 4 || mask->format->BytesPerPixel != 4 ||
      target->format->BytesPerPixel != 4) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                 "CreateMask requires 32bpp surfaces (src %d, mask %d, target %d)",
                 surface_->format->BitsPerPixel, mask->format->BitsPerPixel, target->format->BitsPerPixel);
    return;
  }
  // Source pixels are read at (r.x + j, r.y + i) without further checks, so r must lie inside the
  // surface. For example, r {300, 0, 30, 10} on a 320-wide surface fails because 330 > 320.
  if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > surface_->w || r.y + r.h > surface_->h) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Rectangle exceeds the bounds of the surface!\n");
    return;
  }
  if (mask->w < r.w || mask->h < r.h) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Mask dimensions are smaller than the rectangle area!\n");
    return;
  }
  // The target is written from its corner: a smaller target would be written past its end.
  if (target->w < r.w || target->h < r.h) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "CreateMask: target %dx%d is smaller than %dx%d", target->w,
                 target->h, r.w, r.h);
    return;
  }
  SDL_LockSurface(surface_);
  SDL_LockSurface(mask);
  SDL_LockSurface(target);
  int counted = 0;
  for (int i = 0; i < r.h; ++i) {
    const uint32_t* maskRow = PixelRow(mask, i);
    const uint32_t* srcRow = PixelRow(surface_, r.y + i);
    uint32_t* dstRow = PixelRow(target, i);
    for (int j = 0; j < r.w; ++j) {
      uint8_t mr, mg, mb;
      SDL_GetRGB(maskRow[j], mask->format, &mr, &mg, &mb);
      // Only this exact mask colour keeps a pixel. Mask and target rows are read from their own
      // corners, source rows from r's corner.
      if (mr == 128 && mg == 16 && mb == 0) {
        uint8_t cr, cg, cb;
        SDL_GetRGB(srcRow[r.x + j], surface_->format, &cr, &cg, &cb);
        // A kept pixel gets its source colour at full alpha, whatever alpha the source had.
        dstRow[j] = SDL_MapRGBA(target->format, cr, cg, cb, 255);
        ++counted;
      } else {
        dstRow[j] = SDL_MapRGBA(target->format, 0, 0, 0, 0);
      }
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(mask);
  SDL_UnlockSurface(surface_);
  // The transparent result has already been written; this warning is the only sign that the mask
  // colour never matched.
  if (counted == 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "CreateMask: no mask-coloured pixels in %dx%d mask - result is fully transparent", mask->w,
                mask->h);
  }
}

void Bitmap::CreateMaskFromTest(const std::function<bool(int, int)>& inside, SDL_Surface* target,
                                SDL_Rect r) {
  // Same bounds as CreateMask: the loops index both surfaces directly.
  if (!surface_ || !target || !inside || surface_->format->BytesPerPixel != 4 ||
      target->format->BytesPerPixel != 4 || r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 ||
      r.x + r.w > surface_->w || r.y + r.h > surface_->h || target->w < r.w || target->h < r.h) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "CreateMaskFromTest: surfaces or rectangle unusable");
    return;
  }
  SDL_LockSurface(surface_);
  SDL_LockSurface(target);
  for (int i = 0; i < r.h; ++i) {
    const uint32_t* srcRow = PixelRow(surface_, r.y + i);
    uint32_t* dstRow = PixelRow(target, i);
    for (int j = 0; j < r.w; ++j) {
      uint8_t cr, cg, cb;
      SDL_GetRGB(srcRow[r.x + j], surface_->format, &cr, &cg, &cb);
      // The colour is always copied, so a pixel failing the test keeps its RGB with alpha 0.
      dstRow[j] = SDL_MapRGBA(target->format, cr, cg, cb, inside(j, i) ? 255 : 0);
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(surface_);
}

void Bitmap::ApplyBumperOverlay(const Bitmap* overlay, int dx, int dy) {
  if (!surface_ || !overlay || !overlay->surface_ || surface_->format->BytesPerPixel != 4 ||
      overlay->surface_->format->BytesPerPixel != 4) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ApplyBumperOverlay: Invalid surfaces");
    return;
  }
  SDL_Surface* o = overlay->surface_;
  SDL_LockSurface(surface_);
  SDL_LockSurface(o);
  // Overlay rows falling outside the surface are skipped. With dy -3, overlay rows 0 to 2 would
  // land at negative y and are ignored, and row 3 goes to row 0. Columns are handled the same way
  // with dx.
  for (int i = 0; i < o->h && i + dy < surface_->h; ++i) {
    if (dy + i < 0) continue;
    const uint32_t* oRow = PixelRow(o, i);
    uint32_t* row = PixelRow(surface_, dy + i);
    for (int j = 0; j < o->w && j + dx < surface_->w; ++j) {
      if (dx + j < 0) continue;
      uint8_t r, g, b, a;
      SDL_GetRGBA(oRow[j], o->format, &r, &g, &b, &a);
      // A transparent overlay pixel writes fully transparent black, punching a hole instead of
      // leaving the picture's pixel as it was.
      row[dx + j] =
          a != 0 ? SDL_MapRGBA(surface_->format, r, g, b, a) : SDL_MapRGBA(surface_->format, 0, 0, 0, 0);
    }
  }
  SDL_UnlockSurface(o);
  SDL_UnlockSurface(surface_);
  // The edited surface needs a new texture, or the change would not be drawn.
  UpdateTexture();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Applied bumper overlay at offset (%d, %d)", dx, dy);
}

void Bitmap::SaveDebugPng(int n) {
  if (!surface_) return;
  char name[30];
  std::snprintf(name, sizeof name, "sprite_%d.png", n);
  // RGBA32 stores bytes in R, G, B, A order in memory, the layout lodepng_encode32_file takes.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to convert surface: %s", SDL_GetError());
    return;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because pitch may include padding beyond w * 4 bytes, while
  // lodepng needs tightly packed rows.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&bytes[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  // Width and height are read before the converted surface is freed.
  const unsigned w = static_cast<unsigned>(rgba->w), h = static_cast<unsigned>(rgba->h);
  SDL_FreeSurface(rgba);
  if (unsigned err = lodepng_encode32_file(name, bytes.data(), w, h)) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to save PNG file: %s", lodepng_error_text(err));
  }
}

int CopySurfacePixels(SDL_Surface* src, const SDL_Rect* part, SDL_Surface* dst) {
  // The blend mode is saved, set to NONE for the blit and then restored. Otherwise SDL_BlitSurface
  // would blend src over dst by alpha instead of replacing its pixels.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(src, &mode);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect from;
  if (part) from = *part;
  const int rc = SDL_BlitSurface(src, part ? &from : nullptr, dst, nullptr);
  SDL_SetSurfaceBlendMode(src, mode);
  return rc;
}

std::vector<unsigned char> EncodeRgbaPng(const std::vector<unsigned char>& rgba, unsigned width,
                                         unsigned height) {
  lodepng::State state;
  // With auto_convert off, lodepng keeps the declared 8-bit RGBA output instead of picking a
  // smaller colour type such as a palette.
  state.encoder.auto_convert = 0;
  state.info_raw.colortype = LCT_RGBA;
  state.info_raw.bitdepth = 8;
  state.info_png.color.colortype = LCT_RGBA;
  state.info_png.color.bitdepth = 8;
  std::vector<unsigned char> bytes;
  // Any lodepng error gives an empty vector, which callers test with empty().
  if (lodepng::encode(bytes, rgba, width, height, state) != 0) return {};
  return bytes;
}

SDL_Surface* LoadImageFromMemory(const unsigned char* data, size_t size) {
  // SDL's memory streams take an int size.
  const bool usable = data && size > 0 && size <= static_cast<size_t>(INT_MAX);
  // A null, empty or larger-than-INT_MAX buffer never reaches SDL. rw stays null and the same
  // log-and-return-null path as an SDL failure is taken.
  SDL_RWops* rw = usable ? SDL_RWFromConstMem(data, static_cast<int>(size)) : nullptr;
  if (!rw) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to create RWops from memory: %s", SDL_GetError());
    return nullptr;
  }
  // Passing 1 hands rw to SDL_image, which closes it whether or not decoding succeeds.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to load image from memory: %s", SDL_GetError());
  return s;
}
