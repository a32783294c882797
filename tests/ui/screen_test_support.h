#pragma once

// Shared by the setup-screen and game-picker tests: a software renderer drawing into a 320x200
// target texture, events fed frame by frame through the screens' frame hook, and golden pictures.

#include <SDL.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/sdl_globals.h"
#include "support/golden.h"
#include "ui/screen_loop.h"

class ScreenTest : public ::testing::Test {
 public:
  static SDL_Color At(const std::vector<unsigned char>& rgba, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 320 + x) * 4;
    return SDL_Color{rgba[i], rgba[i + 1], rgba[i + 2], 255};
  }

  static bool Is(SDL_Color c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

 protected:
  // Not in TearDown: the derived fixture's members, which may hold pictures of the renderer, are
  // destroyed before this runs, and SDL frees a texture through its renderer.
  ~ScreenTest() override {
    gRenderer = nullptr;
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 320, 200);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    SDL_SetRenderTarget(renderer_, target_);
    gRenderer = renderer_;  // the buttons draw on the program's renderer
  }

  void TearDown() override { SetScreenFrameHook(nullptr); }

  // Step i runs at the start of frame i, where the target still holds frame i - 1. Past the last
  // step the screen is closed, so a test that goes wrong cannot hang.
  void Script(std::vector<std::function<void()>> steps) {
    SetScreenFrameHook([steps = std::move(steps)](int frame) {
      if (frame < static_cast<int>(steps.size())) {
        steps[frame]();
      } else {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    });
  }

  static void Key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
  }

  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  static void Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
  }

  static void Drop(const std::filesystem::path& p) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(p.c_str());
    SDL_PushEvent(&e);
  }

  // The last frame drawn, as RGBA bytes.
  std::vector<unsigned char> Capture() {
    std::vector<uint32_t> argb(320 * 200);
    SDL_Rect all{0, 0, 320, 200};
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, argb.data(), 320 * 4), 0);
    std::vector<unsigned char> rgba;
    rgba.reserve(argb.size() * 4);
    for (uint32_t p : argb) {
      rgba.push_back(static_cast<unsigned char>(p >> 16));
      rgba.push_back(static_cast<unsigned char>(p >> 8));
      rgba.push_back(static_cast<unsigned char>(p));
      rgba.push_back(255);
    }
    return rgba;
  }

  // Compares with tests/ui/golden/<screen>/<case>.png (see support/golden.h).
  static void ExpectGolden(const std::string& screen, const std::string& name,
                           const std::vector<unsigned char>& rgba) {
    golden::ExpectMatchesGolden("ui", screen, name, rgba, 320, 200);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
};
