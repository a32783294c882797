#pragma once

// Widget tests: the drawing fixture plus fixed answers for the main font, the DOS pictures and the
// bankroll, which the widgets otherwise take from the running game, and a record of the sounds played.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/gfx_render_fixture.h"
#include "ui/ui_services.h"

namespace uitest {

// Builds key, text-input and mouse events as SDL delivers them.
inline SDL_Event Key(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

inline SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

inline SDL_Event Wheel(int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = dy;
  return e;
}

inline SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

class UiTest : public gfxtest::RenderTest {
 protected:
  void SetUp() override {
    gfxtest::RenderTest::SetUp();
    font_ = gfxtest::MakeTextFont();
    SetUiMainFontForTest(font_);
    SetUiDosArtForTest(false, false);
    SetUiBankrollForTest(0);
    SetUiSoundsForTest(&sounds_);
  }

  void TearDown() override {
    ResetUiServicesForTest();
    SFont_FreeFont(font_);
    gfxtest::RenderTest::TearDown();
  }

  SFont_Font* font_ = nullptr;
  // Sound effects in the order the widgets asked for them.
  std::vector<int> sounds_;
};

}  // namespace uitest
