#pragma once

// Keys, typed text and clicks handed straight to a scene, as the main loop hands them.
#include <SDL.h>

#include <cstdint>

#include "core/core_test_env.h"
#include "core/scene.h"
#include "ui/synthetic_events.h"

inline void PressKey(Scene* scene, SDL_Keycode key) {
  SDL_Event e = MakeKeyEvent(SDL_KEYDOWN, key, 0);
  scene->HandleEvent(e);
}

inline void TypeText(Scene* scene, const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  scene->HandleEvent(e);
}

// A left press and release at (x, y), a second after the last click so that no click is taken for
// a bounce.
inline void ClickAt(Scene* scene, int x, int y) {
  static uint32_t time = 0;
  for (bool down : {true, false}) {
    SDL_Event e = MouseButton(down, x, y, time += 1000);
    scene->HandleEvent(e);
  }
}
