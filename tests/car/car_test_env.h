#pragma once

// Drawn-car tests: the software renderer of the drawing tests, an asset manager holding the synthetic
// car's pictures as the first game's lib.p, and a game clock the test sets (now_, in ms).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "gfx/bitmap.h"
#include "support/gfx_render_fixture.h"
#include "support/synthetic_car.h"

class CarTest : public gfxtest::RenderTest {
 protected:
  void SetUp() override {
    gfxtest::RenderTest::SetUp();
    SetArtSource(ART_AMIGA);
    assets_ = std::make_unique<AssetManager>();
    synthcar::Install(*assets_);
    context_.assets = assets_.get();
    context_.clock = [this] { return now_; };
  }
  // The cached pictures hold textures: they go before the renderer.
  void TearDown() override {
    assets_.reset();
    SetArtSource(ART_AMIGA);
    gfxtest::RenderTest::TearDown();
  }

  std::shared_ptr<Car> MakeCar(const CarModel& model = synthcar::MakeModel()) const {
    return std::make_shared<Car>(model);
  }

  // The bitmap's own pixel (x, y), or transparent black outside it.
  static SDL_Color SurfacePixel(const Bitmap& b, int x, int y) {
    SDL_Surface* s = b.GetSurface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    SDL_LockSurface(s);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_Color c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  // Every pixel of the bitmap's surface, row by row.
  static std::vector<SDL_Color> SurfacePixels(const Bitmap& b) {
    std::vector<SDL_Color> out;
    SDL_Surface* s = b.GetSurface();
    if (!s) return out;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) out.push_back(SurfacePixel(b, x, y));
    return out;
  }

  std::unique_ptr<AssetManager> assets_;
  SceneContext context_;
  uint64_t now_ = 1000;
};
