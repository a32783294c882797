/*
 * Keeps a pause-aware game clock in file-level state. SetPaused records when a pause begins and,
 * on resume, adds its length to a running total that GetGameTicks subtracts from real ticks.
 */
#include "core/game_clock.h"

namespace {
bool gPaused = false;
uint64_t gPauseStart = 0;
uint64_t gPausedTotal = 0;
std::function<uint64_t()> gTickSource;
}  // namespace

uint64_t GetRealTicks() {
  return gTickSource ? gTickSource() : SDL_GetTicks64();
}

uint64_t GetGameTicks() {
  // Frozen while paused. Pausing at real 5000 with 1000 already paused shows 4000; resuming at
  // 7000 makes the total 3000, so the clock goes on from 4000.
  if (gPaused) return gPauseStart - gPausedTotal;
  return GetRealTicks() - gPausedTotal;
}

bool IsPaused() {
  return gPaused;
}

void SetPaused(bool on) {
  if (on == gPaused) return;
  gPaused = on;
  if (on) {
    gPauseStart = GetRealTicks();
  } else {
    gPausedTotal += GetRealTicks() - gPauseStart;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Pause: %s", on ? "ON" : "OFF");
}

bool IsPauseToggleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Text input blocks 'p' only while running, so typing cannot pause, but 'p' can still
      // resume.
      return e.key.keysym.sym == SDLK_p && (gPaused || !SDL_IsTextInputActive());
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return e.cbutton.button == SDL_CONTROLLER_BUTTON_START;
    default:
      return false;
  }
}

void SetTickSourceForTest(std::function<uint64_t()> source) {
  gTickSource = std::move(source);
}

void ResetGameClockForTest() {
  gPaused = false;
  gPauseStart = 0;
  gPausedTotal = 0;
}
