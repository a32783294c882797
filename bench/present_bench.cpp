// Cost of presenting one frame in 4:3 mode on the software renderer (the per-frame work the main loop
// adds in that mode).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "core/aspect_presenter.h"
#include "core/window.h"

static void BM_AspectFrame(benchmark::State& st) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    st.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 960, 720, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    st.SkipWithError(SDL_GetError());
    SDL_Quit();
    return;
  }
  SetAspect43(true);
  SDL_RenderSetLogicalSize(r, 320, 240);
  {
    AspectPresenter presenter;
    for (auto _ : st) {
      presenter.BeginFrame(r);
      SDL_SetRenderDrawColor(r, 200, 100, 50, 255);
      SDL_Rect box{10, 10, 100, 100};
      SDL_RenderFillRect(r, &box);
      presenter.EndFrame(r);
    }
  }
  SetAspect43(false);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
}
BENCHMARK(BM_AspectFrame)->Unit(benchmark::kMicrosecond);
