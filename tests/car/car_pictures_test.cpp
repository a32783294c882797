/*
 * Tests of the drawn car's picture pieces on the CarTest fixture, whose asset manager holds the
 * synthetic car's pictures. Each test builds its own CarModelPictures or WheelBitmap and checks
 * what it resolves: wheel frames that wrap in both list and strip mode, paint-variant and wheel
 * lookups that depend on the model's set and art flags, and wheels kept when a set picture is
 * missing. It also checks the shadow bar's drawn shape and which face bitmap a driver of an
 * unknown set gets.
 */
#include "car/car_pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "car/car_shadow.h"
#include "car/wheel_bitmap.h"
#include "car_test_env.h"
#include "career/paint_ramps.h"
#include "support/log_capture.h"

namespace {

using gfxtest::Rgb;

// Both holders have four frames, so each case wraps modulo four with a non-negative result: -1
// gives 3, 5 gives 1, -5 gives 3 and 4 gives 0.
TEST_F(CarTest, WheelFramesWrapBothWaysInEitherMode) {
  std::vector<std::unique_ptr<Bitmap>> pictures;
  std::vector<Bitmap*> frames;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back(std::make_unique<Bitmap>(3 + i, 2, 32));
    frames.push_back(pictures.back().get());
  }
  WheelBitmap wheels;
  EXPECT_FALSE(wheels.HasFrames());
  wheels.SetFrame(2);  // no frames: nothing happens
  EXPECT_EQ(wheels.GetCurrentFrame(), 0);
  wheels.SetFrames(frames);
  // The frames are 3, 4, 5 and 6 wide, so 6 is the fourth and widest frame, not current frame 0,
  // which is 3 wide.
  EXPECT_EQ(wheels.GetFrameWidth(), 6);
  EXPECT_EQ(wheels.GetFrameHeight(), 2);

  WheelBitmap strip;
  CarModelPictures(assets_.get(), synthcar::MakeModel()).LoadWheels(0, strip);
  ASSERT_TRUE(strip.IsStrip());
  EXPECT_EQ(strip.GetFrameCount(), 4);
  EXPECT_EQ(strip.GetFrameWidth(), 31);
  for (WheelBitmap* w : {&wheels, &strip}) {
    for (const auto& c : std::vector<std::pair<int, int>>{{-1, 3}, {5, 1}, {-5, 3}, {4, 0}, {2, 2}}) {
      w->SetFrame(c.first);
      EXPECT_EQ(w->GetCurrentFrame(), c.second) << c.first;
    }
  }
  // In strip mode the frame is a cell of the strip's grid.
  strip.SetFrame(-1);
  // Frame -1 wraps to 3, and with 32-pixel cells its column starts at x = 3 * 32 = 96.
  EXPECT_EQ(strip.GetCellColumn(), 3);
  EXPECT_EQ(strip.GetCurrentFrameRect().x, 96);
}

TEST_F(CarTest, PictureLookupsFollowTheModel) {
  const CarModelPictures pictures(assets_.get(), synthcar::MakeModel());
  const std::vector<uint16_t> ramp = GetPaintRamp(3);
  EXPECT_EQ(pictures.GetSprite(-1, ramp), nullptr);
  Bitmap* body = pictures.GetSprite(synthcar::kBody, ramp);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body, pictures.GetSprite(synthcar::kBody, ramp));  // a cached paint variant
  EXPECT_EQ(body->GetSurface()->w, synthcar::kBodyW);
  EXPECT_NE(pictures.GetHubSprite(ramp), nullptr);

  // Frames of a lib.p wheel strip: the cell of the wrapped frame number, drawn at 31 x 31.
  SDL_Rect src{1, 1, 1, 1};
  SDL_Point size{0, 0};
  // The source rect's preset values are overwritten with the cell of the wrapped frame.
  Bitmap* strip = pictures.GetWheelFrame(0, -1, &src, &size);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(src.x, 96);
  EXPECT_EQ(src.w, 32);
  // The cell is 32 wide, but the drawn size is 31 x 31.
  EXPECT_EQ(size.x, 31);
  EXPECT_EQ(size.y, 31);

  CarModel hm2Set = synthcar::MakeModel();
  hm2Set.carSet = 2;
  hm2Set.usesSetArt = true;
  CarModel hm1Set = hm2Set;
  hm1Set.carSet = 0;
  // The base picture of each tire class depends on the set: set 2 uses one table and set 0 uses
  // the other.
  const int secondGame[3] = {50, 14, 84};
  const int otherSets[3] = {65, 28, 106};
  for (int tireClass : {0, 1, 2}) {
    EXPECT_EQ(CarModelPictures(nullptr, hm2Set).GetWheelBaseSprite(tireClass), secondGame[tireClass]);
    EXPECT_EQ(CarModelPictures(nullptr, hm1Set).GetWheelBaseSprite(tireClass), otherSets[tireClass]);
  }
  EXPECT_TRUE(CarModelPictures(nullptr, hm1Set).UsesSetLibrary());
  EXPECT_FALSE(pictures.UsesSetLibrary());
}

TEST_F(CarTest, ASetLibraryModelMissingAWheelPictureKeepsItsWheels) {
  WheelBitmap wheels;
  CarModelPictures(assets_.get(), synthcar::MakeModel()).LoadWheels(1, wheels);
  ASSERT_EQ(wheels.GetFrameCount(), 4);
  CarModel setArt = synthcar::MakeModel();
  setArt.usesSetArt = true;
  LogCapture log;
  // Set 0's tire class 0 starts at picture 65, which the synthetic assets lack, so the earlier
  // four-frame strip stays in place.
  CarModelPictures(assets_.get(), setArt).LoadWheels(0, wheels);
  EXPECT_EQ(log.Count("Car set wheel sprite 65 missing, wheel not loaded"), 1);
  EXPECT_TRUE(wheels.IsStrip());
  EXPECT_EQ(wheels.GetFrameCount(), 4);
}

TEST_F(CarTest, ShadowIsABlackBarWithRoundedEnds) {
  CarShadow shadow(20);
  shadow.SetPosition(10, 10);
  ClearTo(255, 255, 255);
  shadow.Draw();
  const gfxtest::Image img = ReadBack();
  // Clear pixels at each end of each row: three in rows 0 and 2, none in row 1, six in row 3.
  const int cleared[4] = {3, 0, 3, 6};
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < 20; ++x) {
      const bool clear = x < cleared[row] || x >= 20 - cleared[row];
      EXPECT_EQ(img.At(10 + x, 10 + row), clear ? Rgb(255, 255, 255) : Rgb(0, 0, 0)) << x << "," << row;
    }
  }
  // The bar is only four rows tall, so row 4 stays white.
  EXPECT_EQ(img.At(10, 14), Rgb(255, 255, 255));
}

TEST_F(CarTest, TheFaceOfADriverOfAnUnknownCarSetComesFromTheFirstSetsGame) {
  DriverProfile driver;
  driver.faceSprite = synthcar::kFace;
  driver.carSet = 99;
  Bitmap* face = GetOpponentFaceBitmap(assets_.get(), driver);
  ASSERT_NE(face, nullptr);
  // An unknown set falls back to set 0's face, and the test requires the same cached bitmap
  // pointer.
  EXPECT_EQ(face, assets_->GetBitmap(Asset{0, 1, synthcar::kFace, 0}));
  EXPECT_EQ(GetOpponentFaceBitmap(nullptr, driver), nullptr);
}

}  // namespace
