// The paint can of the DOS pictures: an overlay of the garage picture's can pixels in the paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "career/car.h"
#include "career/paint_ramps.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/art_source.h"
#include "garage/garage.h"
#include "support/gfx_render_fixture.h"
#include "support/synthetic_game_data.h"

namespace {

class GarageDosPaintTest : public gfxtest::RenderTest {
 protected:
  void TearDown() override {
    GetState().Shutdown();
    SetArtSource(ART_AMIGA);
    gfxtest::RenderTest::TearDown();
  }
};

// Counts the overlay's opaque pixels, each of which must be the paint's shade 2.
int PaintedPixels(const Bitmap& can, HmLibColor paint) {
  SDL_Surface* s = can.GetSurface();
  int painted = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      if (a == 0) continue;
      ++painted;
      EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{paint.r, paint.g, paint.b, 255}));
    }
  }
  SDL_UnlockSurface(s);
  return painted;
}

TEST_F(GarageDosPaintTest, TheOverlayRecoloursOnlyTheCanPixelsOfTheGaragePicture) {
  State& state = GetState();
  state.Shutdown();
  state.Init(false, CachedSyntheticDosGameDir(0, false), true, 0, true);
  ASSERT_TRUE(IsFirstGameDosArt());
  auto* garage = dynamic_cast<Garage*>(state.GetSceneById(0));
  ASSERT_NE(garage, nullptr);
  const Bitmap* can = garage->GetPaintCan();
  ASSERT_NE(can, nullptr);
  ASSERT_NE(can->GetSurface(), nullptr);
  EXPECT_EQ(can->GetSurface()->w, 320);
  EXPECT_EQ(can->GetSurface()->h, 190);

  int w = 0;
  int h = 0;
  const std::vector<uint8_t> indices = state.GetAssetManager().GetDosPictureIndices(1032, &w, &h);
  int expected = 0;
  for (int y = 0; y < std::min(h, 190); ++y) {
    for (int x = 0; x < std::min(w, 320); ++x) expected += indices[static_cast<size_t>(y * w + x)] == 12;
  }
  ASSERT_GT(expected, 0) << "the synthetic garage picture has can pixels";
  ASSERT_LT(expected, w * h);
  for (int paint : {0, 4}) {
    while (garage->GetPaintCanColor() != paint) garage->NextPaintColor();
    EXPECT_EQ(PaintedPixels(*can, AmigaColorToLibColor(GetPaintRamp(paint)[2])), expected) << paint;
  }
  // The first game's can shows only while the paint dialog is open (the first frame places the car).
  garage->Render();
  garage->Render();
  EXPECT_FALSE(can->IsVisible());
}

}  // namespace
