/*
 * Polls events for a screen each frame. A frame hook and a device handler, both set process-wide
 * and both optional, run before the screen's own handler. Also holds small helpers for drawing and
 * for reading a stick.
 */
#include "ui/screen_loop.h"

#include <utility>

namespace {
std::function<void(int)>& Hook() {
  static std::function<void(int)> hook;
  return hook;
}
std::function<void(const SDL_Event&)>& DeviceHandler() {
  static std::function<void(const SDL_Event&)> handler;
  return handler;
}
}  // namespace

void SetScreenDeviceHandler(std::function<void(const SDL_Event&)> handler) {
  DeviceHandler() = std::move(handler);
}

void SetScreenFrameHook(std::function<void(int frame)> hook) {
  Hook() = std::move(hook);
}

bool PollScreenEvents(int frame, const std::function<void(const SDL_Event&)>& handle) {
  if (Hook()) Hook()(frame);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Returns at once on quit; the quit event reaches no handler, and the rest of the queue stays
    // for the next poll.
    if (e.type == SDL_QUIT) return false;
    if (DeviceHandler()) DeviceHandler()(e);
    handle(e);
    // A dropped name is the receiver's to free; the handlers only read it.
    if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) SDL_free(e.drop.file);
  }
  return true;
}

void CopyScreenSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
  if (!tex) return;
  // Clears the target and stretches the surface over all of it; presenting is left to the caller.
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, tex, nullptr, nullptr);
  SDL_DestroyTexture(tex);
}

void DrawFocusRing(SDL_Renderer* renderer, const SDL_Rect& rect) {
  const SDL_Rect ring{rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4};
  SDL_SetRenderDrawColor(renderer, 255, 255, 0, 255);
  SDL_RenderDrawRect(renderer, &ring);
  // Leaves the draw colour opaque black for later draws.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
}

int StickStep(Sint16 value, int* last) {
  const int dir = value < -8000 ? -1 : value > 8000 ? 1 : 0;
  // Dead zone of ±8000. A step comes only on entering a direction, so values 9000, 9000, 0, 9000
  // give 1, 0, 0, 1; holding never repeats.
  const int step = dir != 0 && dir != *last ? dir : 0;
  *last = dir;
  return step;
}
