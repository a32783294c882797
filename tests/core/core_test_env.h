#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "gfx/sdl_globals.h"
#include "support/log_capture.h"

// A software renderer on a 320x200 surface as the program's renderer, and a game clock the test
// sets by hand (gameNow, in ms).
class CoreTest : public ::testing::Test {
 protected:
  // The renderer goes here rather than in TearDown: a derived fixture's members, which may hold its
  // pictures, are destroyed before this runs, and SDL frees a texture through its renderer.
  ~CoreTest() override {
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    gRenderer = nullptr;
    SDL_FreeSurface(screen_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(screen_, nullptr);
    gRenderer = SDL_CreateSoftwareRenderer(screen_);
    ASSERT_NE(gRenderer, nullptr) << SDL_GetError();
    ResetGameClockForTest();
    SetTickSourceForTest([this] { return gameNow; });
  }
  void TearDown() override {
    SetTickSourceForTest(nullptr);
    ResetGameClockForTest();
  }

  // The pixel at (x, y) of the screen as {r, g, b}.
  SDL_Color PixelAt(int x, int y) {
    SDL_RenderFlush(gRenderer);
    const auto* p = static_cast<const uint8_t*>(screen_->pixels) + y * screen_->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }

  // The whole screen as RGBA rows, top to bottom, as the goldens hold it.
  std::vector<unsigned char> ScreenRgba() {
    SDL_RenderFlush(gRenderer);
    const auto* pixels = static_cast<const unsigned char*>(screen_->pixels);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < screen_->h; ++y)
      rgba.insert(rgba.end(), pixels + y * screen_->pitch, pixels + y * screen_->pitch + screen_->w * 4);
    return rgba;
  }

  // How many pixels of the rectangle of the screen are not black.
  int Lit(SDL_Rect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const SDL_Color c = PixelAt(x, y);
        n += (c.r | c.g | c.b) != 0 ? 1 : 0;
      }
    return n;
  }

  uint64_t gameNow = 1000;
  SDL_Surface* screen_ = nullptr;
};

inline SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event MouseButton(bool down, int x, int y, uint32_t timestamp, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.timestamp = timestamp;
  return e;
}
