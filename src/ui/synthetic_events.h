#pragma once

#include <SDL.h>

// Events the program makes itself and hands straight to a scene (controller input turned into keys
// and clicks): every field zero but those named.

// A key-down (state pressed) or key-up (state released) of key, with its scancode, no modifiers and no
// repeat.
inline SDL_Event MakeKeyEvent(Uint32 type, SDL_Keycode key, Uint32 timestamp) {
  SDL_Event e{};
  e.type = type;
  e.key.timestamp = timestamp;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}
