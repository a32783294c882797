#pragma once

#include <SDL.h>

// Draws a frame in 4:3 presentation: the 320x200 picture goes into a target texture, is enlarged by
// whole factors with hard pixel edges and only the remaining 200-to-240 stretch is smoothed. Does
// nothing in the 320x200 presentation. Owns its two textures; Release them before the renderer.
class AspectPresenter {
 public:
  AspectPresenter() = default;
  ~AspectPresenter() { Release(); }
  AspectPresenter(const AspectPresenter&) = delete;
  AspectPresenter& operator=(const AspectPresenter&) = delete;

  void BeginFrame(SDL_Renderer* renderer);
  void EndFrame(SDL_Renderer* renderer);
  void Release();

  int GetFx() const { return fx_; }
  int GetFy() const { return fy_; }

 private:
  SDL_Texture* target_ = nullptr;
  SDL_Texture* upscaled_ = nullptr;
  int fx_ = 0;
  int fy_ = 0;
  bool active_ = false;
};
