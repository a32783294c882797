/*
 * BeginFrame sends the frame's drawing into a 320x200 texture whenever the logical height is not
 * 200, and EndFrame copies that texture into a second one enlarged by whole factors taken from the
 * render scale, then stretches the result to 320 by the logical height. The two calls pair up
 * through active_, so EndFrame does nothing unless BeginFrame switched the target. Release frees
 * both textures and zeroes the factors, so the next frame builds them anew.
 */
#include "core/aspect_presenter.h"

#include <algorithm>

#include "core/window.h"

void AspectPresenter::BeginFrame(SDL_Renderer* renderer) {
  const int h = GetLogicalHeight();
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  // The logical size is set only when its height differs, not on every frame.
  if (lh != h) SDL_RenderSetLogicalSize(renderer, 320, h);
  if (h == 200) return;
  if (!target_) {
    target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 320, 200);
    // Without the texture the frame is drawn directly; active_ stays false, so EndFrame leaves it
    // alone.
    if (!target_) return;
  }
  SDL_SetRenderTarget(renderer, target_);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  active_ = true;
}

void AspectPresenter::EndFrame(SDL_Renderer* renderer) {
  if (!active_) return;
  active_ = false;
  SDL_SetRenderTarget(renderer, nullptr);
  const int h = GetLogicalHeight();
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(renderer, &sx, &sy);
  // A zero scale is read as 1, so each factor below is at least 1.
  if (sx == 0.0f) sx = 1.0f;
  if (sy == 0.0f) sy = 1.0f;
  const int fx = std::max(1, static_cast<int>(sx));
  // Example: scale 3 and height 240 give fy = int(3 * 240 / 200) = 3, an upscaled texture of
  // 960x600; the linear stretch then covers only 600 to 720 rows.
  const int fy = std::max(1, static_cast<int>(sy * static_cast<float>(h) / 200.0f));
  // The enlarged texture is rebuilt only when a factor changes.
  if (!upscaled_ || fx != fx_ || fy != fy_) {
    if (upscaled_) SDL_DestroyTexture(upscaled_);
    upscaled_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 320 * fx, 200 * fy);
    if (!upscaled_) return;
    SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    fx_ = fx;
    fy_ = fy;
  }
  SDL_SetRenderTarget(renderer, upscaled_);
  SDL_RenderCopy(renderer, target_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  const SDL_Rect dst{0, 0, 320, h};
  SDL_RenderCopy(renderer, upscaled_, nullptr, &dst);
}

void AspectPresenter::Release() {
  if (target_) SDL_DestroyTexture(target_);
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  target_ = upscaled_ = nullptr;
  fx_ = fy_ = 0;
  active_ = false;
}
