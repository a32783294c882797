/*
 * Builds a text panel into the inherited surface and texture. AddLine and Clear only mark the
 * panel dirty, and Draw calls Rebuild lazily. Rebuild measures the lines with SFont, resizes the
 * surface if needed, fills it with the translucent background, writes each line and makes a
 * blended texture placed against the right edge of the 320-wide picture.
 */
#include "gfx/debug_overlay.h"

#include <algorithm>

#include "gfx/sdl_globals.h"

DebugOverlay::DebugOverlay(SDL_Renderer* renderer, SFont_Font* font) : renderer_(renderer), font_(font) {}

// A null renderer falls back to gRenderer on every call, so an overlay made before the renderer
// exists can still draw later.
SDL_Renderer* DebugOverlay::Target() const {
  return renderer_ ? renderer_ : gRenderer;
}

void DebugOverlay::Clear() {
  lines_.clear();
  dirty_ = true;
}

void DebugOverlay::AddLine(const std::string& line) {
  lines_.push_back(line);
  dirty_ = true;
}

void DebugOverlay::Rebuild() {
  if (lines_.empty()) return;
  int widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, SFont_TextWidth(font_, line.c_str()));
  const int lineHeight = SFont_TextHeight(font_);
  const int textHeight = static_cast<int>(lines_.size()) * lineHeight;
  int w = std::max(widest, minimumWidth_);
  // Hysteresis: the panel shrinks only when the text has become clearly narrower.
  if (currentWidth_ <= w) {
    currentWidth_ = w;
  } else if (0.7 * currentWidth_ > w) {
    currentWidth_ = w;
  } else {
    w = currentWidth_;
  }
  const int panelW = w + 2 * margin_;
  const int panelH = textHeight + 2 * margin_;
  // The surface is reallocated only when the panel size changes; otherwise it is refilled and
  // reused.
  if (!surface_ || surface_->w != panelW || surface_->h != panelH) {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, panelW, panelH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return;
  }
  SDL_FillRect(surface_, nullptr,
               SDL_MapRGBA(surface_->format, background_.r, background_.g, background_.b, background_.a));
  int y = margin_;
  for (const std::string& line : lines_) {
    SFont_Write(surface_, font_, margin_, y, line.c_str());
    y += lineHeight;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = Target() ? SDL_CreateTextureFromSurface(Target(), surface_) : nullptr;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  rect_ = {320 - panelW, margin_, panelW, panelH};
  dirty_ = false;
}

void DebugOverlay::Draw() {
  if (lines_.empty()) return;
  if (dirty_) Rebuild();
  if (visible_ && texture_ && Target()) SDL_RenderCopy(Target(), texture_, nullptr, &rect_);
}
