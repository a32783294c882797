#pragma once

#include <SDL.h>

#include <functional>

// The event loop and frame pieces shared by the setup screen and the game picker, which run before
// the game's own loop exists.

// Test seam: the hook runs at the start of every frame (numbered from 0), before that frame's events
// are taken, so a test can feed events frame by frame and read back what the previous frame drew.
// Unset in the program.
void SetScreenFrameHook(std::function<void(int frame)> hook);

// Start-up hands the controller's hot-plug handling to the screens here; every event goes to it
// before the screen's own handler.
void SetScreenDeviceHandler(std::function<void(const SDL_Event&)> handler);

// Runs the frame hook, then hands every pending event to handle (after the device handler); a dropped file
// name is freed after handle returns. False, with the remaining events left queued, when the window is
// closed.
bool PollScreenEvents(int frame, const std::function<void(const SDL_Event&)>& handle);
// Clears the target and copies the whole 320x200 picture onto it.
void CopyScreenSurface(SDL_Renderer* renderer, SDL_Surface* surface);
// Yellow ring 2 pixels outside rect; leaves the draw colour black.
void DrawFocusRing(SDL_Renderer* renderer, const SDL_Rect& rect);
// Left stick: the direction (-1 below -8000, +1 above 8000) when it differs from the last one, else
// 0; holding the stick steps once. *last remembers the direction.
int StickStep(Sint16 value, int* last);
