// The drawn car under the first game's DOS pictures, from the synthetic DOS version: the model's
// pictures come from LIB2, the stickers are DOS pictures and the shadow is the DOS shadow picture.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "car/car_bitmap.h"
#include "car/car_pictures.h"
#include "career/car.h"
#include "career/car_model_registry.h"
#include "career/paint_ramps.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "support/gfx_render_fixture.h"
#include "support/golden.h"
#include "support/log_capture.h"
#include "support/synthetic_game_data.h"

namespace {

class CarDosTest : public gfxtest::RenderTest {
 protected:
  void TearDown() override {
    GetState().Shutdown();
    SetArtSource(ART_AMIGA);
    gfxtest::RenderTest::TearDown();
  }
};

TEST_F(CarDosTest, ACarOfTheDosVersionIsDrawnFromItsPictures) {
  State& state = GetState();
  state.Shutdown();
  state.Init(false, CachedSyntheticDosGameDir(0, false), true, 0, true);
  ASSERT_TRUE(IsFirstGameDosArt());
  const CarModel model = *state.GetCarModelRegistry().GetModels().begin();
  ASSERT_TRUE(model.usesSetArt);
  auto car = std::make_shared<Car>(model);
  car->SetDecal(2);
  CarBitmap view(state.MakeSceneContext(), car, nullptr, 0);
  view.UseDosShadow();
  view.SetPosition(16, 8);
  // The stock stickers are DOS pictures in the DOS version; the hubs are hidden behind the wheels'
  // own pictures.
  EXPECT_TRUE(view.GetCustomDecal().IsVisible());
  EXPECT_FALSE(view.GetDecal().IsVisible());
  EXPECT_FALSE(view.GetHub(0).IsVisible());
  EXPECT_EQ(view.GetWheels().GetFrameCount(), 4);
  EXPECT_FALSE(view.GetWheels().IsStrip());
  ASSERT_NE(view.GetGasCap().GetSurface(), nullptr);
  // A wheel frame before the first wraps to the last of the tire class's four pictures.
  const CarModelPictures pictures(&state.GetAssetManager(), model);
  SDL_Point size{0, 0};
  Bitmap* last = pictures.GetWheelFrame(0, -1, nullptr, &size);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last, pictures.GetSetSprite(pictures.GetWheelBaseSprite(0) + 3, {}));
  EXPECT_EQ(size.x, last->GetRect().w);
  // The DOS shadow stands under the body's leftmost pixel, six rows above its bottom.
  EXPECT_EQ(view.GetShadow().GetRect().y, 8 + view.GetBody().GetSurface()->h - 6);
  ClearTo(96, 104, 112);
  view.Draw();
  const gfxtest::Image screen = ReadBack();
  gfxtest::Image corner{160, 72, std::vector<unsigned char>(160 * 72 * 4)};
  for (int y = 0; y < 72; ++y)
    std::copy_n(&screen.rgba[static_cast<size_t>(y) * 320 * 4], 160 * 4,
                &corner.rgba[static_cast<size_t>(y) * 160 * 4]);
  golden::ExpectMatchesGolden("car", "DrawnCar", "dos", corner.rgba, corner.width, corner.height);
}

// Whether two pictures hold the same pixels.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
  SDL_Surface* x = a.GetSurface();
  SDL_Surface* y = b.GetSurface();
  if (!x || !y || x->w != y->w || x->h != y->h || x->format->format != y->format->format) return false;
  for (int row = 0; row < x->h; ++row) {
    if (std::memcmp(static_cast<const uint8_t*>(x->pixels) + row * x->pitch,
                    static_cast<const uint8_t*>(y->pixels) + row * y->pitch,
                    static_cast<size_t>(x->w) * x->format->BytesPerPixel) != 0)
      return false;
  }
  return true;
}

// A car of the special edition takes its hubs from the set's own library, picture 223 as every car of
// the set does, in its paint, and shows them over its wheels; the picture before 223 would show.
TEST_F(CarDosTest, ASpecialEditionCarWearsTheHubsOfItsSetsLibrary) {
  State& state = GetState();
  state.Shutdown();
  state.Init(false, CachedSyntheticDosGameDir(0, false), true, 0, true);
  AssetManager& assets = state.GetAssetManager();
  constexpr int kSpecialEditionSet = 1;
  CarModelRegistry registry;
  ASSERT_GT(registry.AddSpecialEditionCars(kSpecialEditionSet, assets.GetCarSetData(kSpecialEditionSet),
                                           assets.GetCarSetSpriteTable(kSpecialEditionSet)),
            0);
  const CarModel model = *registry.GetModels().begin();
  ASSERT_TRUE(CarModelPictures(&assets, model).UsesSetLibrary());
  LogCapture log;
  constexpr int kPaint = 3;
  CarBitmap view(state.MakeSceneContext(), std::make_shared<Car>(model), nullptr, kPaint);
  view.SetPosition(16, 8);
  const auto hub = [&](int picture) {
    return assets.GetCarSetPaletteVariant(kSpecialEditionSet, picture, GetPaintRamp(kPaint));
  };
  ASSERT_TRUE(hub(222) && hub(223));
  ASSERT_FALSE(SamePixels(*hub(222), *hub(223))) << "the synthetic hub looks like the picture before it";
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(view.GetHub(i).IsVisible());
    EXPECT_TRUE(SamePixels(view.GetHub(i), *hub(223)));
  }
  EXPECT_EQ(log.Count("out of range"), 0);
}

}  // namespace
