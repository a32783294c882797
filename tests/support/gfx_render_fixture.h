#pragma once

// Drawing tests: a software renderer on a 320x200 surface stands in for the program's renderer, and
// pixels are read back with SDL_RenderReadPixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/builtin_fonts.h"
#include "gfx/sdl_globals.h"
#include "gfx/sfont.h"

// Found by argument lookup for SDL's own colour record, which lives in the global namespace.
inline bool operator==(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline void PrintTo(SDL_Color c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

namespace gfxtest {

inline SDL_Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return {r, g, b, 255};
}

// Glyph k of the font is a solid block srcWidth wide, 8 rows high, in a cell of cellWidth.
inline SFont_Font* MakeBlockFont(const std::vector<int>& srcWidth, const std::vector<int>& cellWidth) {
  const int count = static_cast<int>(srcWidth.size());
  std::vector<int> srcX(count);
  int stride = 0;
  for (int k = 0; k < count; ++k) {
    srcX[k] = stride;
    stride += srcWidth[k];
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * 8 + 1, 1);
  return SFont_InitFontDirect(pixels.data(), stride, srcX.data(), srcWidth.data(), cellWidth.data(), 33,
                              count, 8, 255, 255, 255);
}

// A proportional white font in the manner of the game's own: the built-in 5x7 glyphs, each as wide
// as its ink plus one column of spacing, 8 rows high.
inline SFont_Font* MakeTextFont() {
  return MakeProportionalFont(BuiltinGlyphRows, 7, 8);
}

// RGBA bytes of an image in R, G, B, A order.
struct Image {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;

  SDL_Color At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  bool SavePng(const std::string& path) const {
    return lodepng_encode32_file(path.c_str(), rgba.data(), width, height) == 0;
  }
  static Image LoadPng(const std::string& path) {
    Image img;
    unsigned char* data = nullptr;
    if (lodepng_decode32_file(&data, &img.width, &img.height, path.c_str()) == 0) {
      img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    }
    free(data);
    return img;
  }
};

class RenderTest : public ::testing::Test {
 protected:
  // Not in TearDown: the derived fixture's members, which may hold pictures of the renderer, are
  // destroyed before this runs, and SDL frees a texture through its renderer.
  ~RenderTest() override {
    gRenderer = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    gRenderer = renderer_;
    ClearTo(0, 0, 0);
  }

  void ClearTo(uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
  }

  Image ReadBack() {
    Image img{320, 200, std::vector<unsigned char>(320 * 200 * 4)};
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), 320 * 4);
    return img;
  }

  SDL_Color PixelAt(int x, int y) { return ReadBack().At(x, y); }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace gfxtest
