#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

// The game clock: SDL's millisecond ticks minus every finished pause. While paused it stands still,
// so every scene timer (fades, animations, bubbles) stops with it.
uint64_t GetGameTicks();

// Pausing stores the moment, resuming adds the paused time to the total. Setting the current state
// again does nothing. The clock alone stops: pausing the sound is the caller's business.
void SetPaused(bool on);
bool IsPaused();

// 'p' (down or up) while paused or while no text input is active, and the controller's START
// button (down or up). The caller flips the pause only on a press that is not a key repeat.
bool IsPauseToggleEvent(const SDL_Event& e);

// Test seam: replaces SDL_GetTicks64 as the clock's source (empty function restores it), and
// resets the pause state.
void SetTickSourceForTest(std::function<uint64_t()> source);
void ResetGameClockForTest();

// The real-time tick source in use (SDL_GetTicks64 unless a test replaced it).
uint64_t GetRealTicks();
