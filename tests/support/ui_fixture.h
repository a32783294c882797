#pragma once

// Widget tests: the drawing fixture plus the widgets' services with fixed answers (main font,
// bankroll, game clock), the Amiga pictures unless a test picks the DOS ones, and a record of the
// sounds played.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "data/formats/art_source.h"
#include "support/gfx_render_fixture.h"
#include "support/recording_sound.h"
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
    UiServices services;
    services.mainFont = font_;
    services.bankroll = [this] { return bankroll_; };
    services.clock = [this] { return now_; };
    services.sound = &sound_;
    SetUiServices(services);
    SetArtSource(ART_AMIGA);
  }

  void TearDown() override {
    SetUiServices({});
    SetArtSource(ART_AMIGA);
    SFont_FreeFont(font_);
    gfxtest::RenderTest::TearDown();
  }

  // The DOS pictures of the first or the second game, or (dos false) the Amiga pictures.
  static void SetDosArt(bool dos, bool secondGame) {
    SetArtSource(!dos ? ART_AMIGA : secondGame ? ART_DOS_SECOND : ART_DOS_FIRST);
  }

  SFont_Font* font_ = nullptr;
  int bankroll_ = 0;
  // The game clock in ms.
  uint64_t now_ = 1000;
  RecordingSound sound_;
};

}  // namespace uitest
