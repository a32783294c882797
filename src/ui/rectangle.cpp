/*
 * Keeps an opaque rectangle picture as a surface plus a texture made from it. The constructor
 * builds both through Fill, and Draw copies the texture onto config_.rect.
 */
#include "ui/rectangle.h"

#include "gfx/sdl_globals.h"

Rectangle::Rectangle(RectangleConfig config) : config_(config) {
  Fill();
}

Rectangle::~Rectangle() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Rectangle::Fill() {
  const int w = config_.rect.w, h = config_.rect.h;
  SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  // On failure the previous surface and texture are kept.
  if (!s) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Rectangle::Fill: no surface for %dx%d: %s", w, h,
                 SDL_GetError());
    return;
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  const Uint32 fill = SDL_MapRGB(s->format, config_.fill.r, config_.fill.g, config_.fill.b);
  const Uint32 outline = SDL_MapRGB(s->format, config_.outline.r, config_.outline.g, config_.outline.b);
  const int in = config_.inset;
  // With inset 0 the outline fill covers the whole surface, so the full fill is needed only when a
  // band lies outside the outline.
  if (in > 0) SDL_FillRect(s, nullptr, fill);
  SDL_Rect ring{in, in, w - 2 * in, h - 2 * in};
  SDL_FillRect(s, &ring, outline);
  // Example: 10x6 with inset 1 fills everything, paints the outline at {1,1,8,4} and fills
  // {2,2,6,2}, leaving a one-pixel outline. When the inner rect is empty, the whole ring area
  // stays in the outline colour.
  SDL_Rect inner{in + 1, in + 1, w - 2 * in - 2, h - 2 * in - 2};
  if (inner.w > 0 && inner.h > 0) SDL_FillRect(s, &inner, fill);
  if (texture_) SDL_DestroyTexture(texture_);
  // Without a renderer there is no texture, and Draw does nothing until Fill runs again.
  texture_ = gRenderer ? SDL_CreateTextureFromSurface(gRenderer, s) : nullptr;
}

void Rectangle::Draw() {
  if (!visible_ || !texture_ || !gRenderer) return;
  SDL_RenderCopy(gRenderer, texture_, nullptr, &config_.rect);
}
