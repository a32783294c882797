/*
 * Checks CarBitmap, which places a car's sprites from its model's layout bytes relative to the
 * body's position. It mirrors roof-chop and bumper-strip state between the view and the car
 * object, repaints from the paint ramps, shows stock and custom stickers, and animates a sticker
 * wipe and the wheels. The CarTest fixture supplies context_, MakeCar, the game clock now_, and
 * helpers that draw to a 320-pixel-wide target and read it back. Pixel probes compare against
 * paint shades, fixed colours or stored goldens, and the paint swatch and 12-bit colour mapping
 * are checked last.
 */
#include "car/car_bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "car_test_env.h"
#include "career/paint_ramps.h"
#include "data/formats/amiga_palette.h"
#include "support/golden.h"
#include "support/log_capture.h"
#include "support/png_file.h"

namespace {

using gfxtest::Rgb;

// Paint shade s (1..9) of the paint as the pictures carry it.
SDL_Color Shade(int paint, int s) {
  // Shades are numbered from 1, so shade s is ramp entry s - 1: shade 7 reads entry 6.
  const HmLibColor c = AmigaColorToLibColor(GetPaintRamp(paint)[static_cast<size_t>(s - 1)]);
  return {c.r, c.g, c.b, 255};
}

// Widens a 12-bit 0RGB word by multiplying each nibble by 17, which maps 0..15 onto 0..255: 0x0F80
// gives (255, 136, 0).
SDL_Color Rgb12(uint16_t w) {
  return Rgb(static_cast<uint8_t>((w >> 8 & 0xF) * 17), static_cast<uint8_t>((w >> 4 & 0xF) * 17),
             static_cast<uint8_t>((w & 0xF) * 17));
}

bool SameColors(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

class CarBitmapTest : public CarTest {
 protected:
  DriverProfile Driver() const {
    DriverProfile d;
    d.faceSprite = synthcar::kFace;
    return d;
  }
  // The 160 x 72 corner of the screen where the car is drawn with its body at (16, 8).
  gfxtest::Image DrawCorner(CarBitmap& car) {
    car.SetPosition(16, 8);
    ClearTo(96, 104, 112);
    car.Draw();
    const gfxtest::Image screen = ReadBack();
    gfxtest::Image corner{160, 72, std::vector<unsigned char>(160 * 72 * 4)};
    // The readback holds full rows of 320 pixels, so each of the 72 rows is copied from offset y ×
    // 320 × 4 into a row of 160 × 4 bytes.
    for (int y = 0; y < 72; ++y)
      std::copy_n(&screen.rgba[static_cast<size_t>(y) * 320 * 4], 160 * 4,
                  &corner.rgba[static_cast<size_t>(y) * 160 * 4]);
    return corner;
  }
};

TEST_F(CarBitmapTest, PartsStandAtTheLayoutBytesFromTheBody) {
  const DriverProfile driver = Driver();
  CarBitmap view(context_, MakeCar(), &driver, 0);
  view.SetPosition(30, 40);
  // Each part's top-left corner, offset from the body at (30, 40) by the model's layout bytes; for
  // example, the first hub sits at +14, +26.
  const auto rect = [](const Bitmap& b) { return std::vector<int>{b.GetRect().x, b.GetRect().y}; };
  EXPECT_EQ(rect(view.GetBody()), (std::vector<int>{30, 40}));
  EXPECT_EQ(rect(view.GetChoppedBody()), (std::vector<int>{30 + 32, 40}));
  EXPECT_EQ(rect(view.GetHub(0)), (std::vector<int>{30 + 14, 40 + 26}));
  EXPECT_EQ(rect(view.GetHub(1)), (std::vector<int>{30 + 84, 40 + 26}));
  EXPECT_EQ(rect(view.GetHood()), (std::vector<int>{30 + 96, 40 + 14}));
  EXPECT_EQ(rect(view.GetGasCap()), (std::vector<int>{30 + 24, 40 + 24}));
  EXPECT_EQ(rect(view.GetDecal()), (std::vector<int>{30 + 40, 40 + 21}));
  // The face hangs from its baseline (row 20) but no higher than the roof (row 4).
  EXPECT_EQ(rect(view.GetDriverFace()), (std::vector<int>{30 + 50, 40 + 4}));
  // The wheels are 31-pixel squares at the hub corners: (30 + 14, 40 + 26) = (44, 66) and (30 +
  // 84, 66) = (114, 66).
  const SDL_Rect a = view.GetWheelRect(0);
  const SDL_Rect b = view.GetWheelRect(1);
  EXPECT_EQ((std::vector<int>{a.x, a.y, a.w, a.h}), (std::vector<int>{44, 66, 31, 31}));
  EXPECT_EQ((std::vector<int>{b.x, b.y}), (std::vector<int>{114, 66}));
  // The shadow's top is three rows above the wheels' bottom.
  EXPECT_EQ(rect(view.GetShadow()), (std::vector<int>{30, 66 + 31 - 3}));
  EXPECT_EQ(view.GetShadow().GetRect().w, synthcar::kBodyW);

  // Dropping the wheels by 3 moves them to row 69, and the shadow follows to 69 + 31 - 3 = 97.
  view.SetWheelDrop(3);
  EXPECT_EQ(view.GetWheelRect(0).y, 69);
  EXPECT_EQ(view.GetShadow().GetRect().y, 69 + 31 - 3);
  // The nudge adds to the face's place: (50, 4) plus (2, -1) gives (52, 3), and the offset is
  // reported from the body's corner.
  view.NudgeDriverFace(2, -1);
  EXPECT_EQ(rect(view.GetDriverFace()), (std::vector<int>{30 + 52, 40 + 3}));
  EXPECT_EQ(view.GetDriverFaceOffset(), std::make_pair(52, 3));
}

TEST_F(CarBitmapTest, TheFaceSitsOnItsBaselineBelowTheRoofLine) {
  const DriverProfile driver = Driver();
  struct Case {
    int baseline;
    bool chopped;
    int drop;
  };
  // A face (20 rows, hair from row 0) on baseline 20 would start at row 0: the roof (row 4, chopped
  // row 10) pushes it down. A face on a lower baseline stays there; one on a higher baseline is
  // pushed down to the roof line all the same.
  for (const Case& c : {Case{20, false, 4}, Case{20, true, 10}, Case{40, false, 20}, Case{10, false, 4}}) {
    CarModel model = synthcar::MakeModel();
    // layout[3] carries the face baseline. For baseline 40 the face's top lands at 40 - 20 = 20,
    // below the roof line, so it stays there.
    model.layout[3] = static_cast<uint8_t>(c.baseline);
    auto car = MakeCar(model);
    car->SetRoofChopped(c.chopped);
    CarBitmap view(context_, car, &driver, 0);
    EXPECT_EQ(view.GetDriverFaceDrop(), c.drop) << c.baseline << " " << c.chopped;
  }
  // Without a driver profile the drop reads 20.
  CarBitmap faceless(context_, MakeCar(), nullptr, 0);
  EXPECT_EQ(faceless.GetDriverFaceDrop(), 20);
}

TEST_F(CarBitmapTest, ChoppingCutsTheRoofAndRestoringBringsBackTheStrippedBody) {
  auto car = MakeCar();
  CarBitmap view(context_, car, nullptr, 0);
  const std::vector<SDL_Color> stock = SurfacePixels(view.GetBody());
  view.ChopRoof();
  EXPECT_TRUE(view.IsRoofChopped());
  EXPECT_TRUE(car->IsRoofChopped());
  EXPECT_TRUE(view.GetChoppedBody().IsVisible());
  // Chopping makes the stock roof's top row transparent and paints the chopped roof's top row in
  // shade 7 of paint 0.
  EXPECT_EQ(SurfacePixel(view.GetBody(), 60, synthcar::kRoofTop).a, 0);
  EXPECT_EQ(SurfacePixel(view.GetBody(), 60, synthcar::kChoppedRoofTop), Shade(0, 7));
  view.RestoreRoof();
  EXPECT_FALSE(view.IsRoofChopped());
  EXPECT_FALSE(car->IsRoofChopped());
  EXPECT_FALSE(view.GetChoppedBody().IsVisible());
  EXPECT_TRUE(SameColors(SurfacePixels(view.GetBody()), stock));

  // With both bumpers stripped, the restored body keeps both masks: as a stripped car is loaded.
  view.StripFrontBumper();
  view.StripRearBumper();
  view.ChopRoof();
  view.RestoreRoof();
  auto stripped = MakeCar();
  stripped->SetBumpersStripped(true);
  CarBitmap fresh(context_, stripped, nullptr, 0);
  EXPECT_TRUE(SameColors(SurfacePixels(view.GetBody()), SurfacePixels(fresh.GetBody())));
  // Column 2 lies in the rear bumper, as the rear-only cases below show: it is cut away, while
  // column 10 on the same row is body shade 3.
  EXPECT_EQ(SurfacePixel(view.GetBody(), 2, synthcar::kBumperTop).a, 0);
  EXPECT_EQ(SurfacePixel(view.GetBody(), 10, synthcar::kBumperTop), Shade(0, 3));
}

TEST_F(CarBitmapTest, ARepaintKeepsChopAndMasks) {
  auto car = MakeCar();
  CarBitmap view(context_, car, nullptr, 0);
  view.ChopRoof();
  view.StripFrontBumper();
  view.StripRearBumper();
  // Repainting with paint 9 has to rebuild both the body and the chopped body exactly as a fresh
  // view does when built with paint 9, the chop and stripped bumpers.
  view.Repaint(9);
  EXPECT_EQ(view.GetPaint(), 9);
  auto same = MakeCar();
  same->SetRoofChopped(true);
  same->SetBumpersStripped(true);
  CarBitmap fresh(context_, same, nullptr, 9);
  EXPECT_TRUE(SameColors(SurfacePixels(view.GetBody()), SurfacePixels(fresh.GetBody())));
  EXPECT_TRUE(SameColors(SurfacePixels(view.GetChoppedBody()), SurfacePixels(fresh.GetChoppedBody())));
  EXPECT_TRUE(view.GetChoppedBody().IsVisible());
  EXPECT_EQ(SurfacePixel(view.GetBody(), 60, 30), Shade(9, 5));
}

TEST_F(CarBitmapTest, ModelsThatCannotBeChoppedOrLackARearBumper) {
  CarModel noChop = synthcar::MakeModel();
  // The view refuses to chop model id 191: it logs the refusal once and changes nothing.
  noChop.modelId = 191;
  auto car = MakeCar(noChop);
  CarBitmap view(context_, car, nullptr, 0);
  const std::vector<SDL_Color> body = SurfacePixels(view.GetBody());
  {
    LogCapture log;
    view.ChopRoof();
    EXPECT_EQ(log.Count("This car cannot have its roof chopped"), 1);
  }
  EXPECT_FALSE(view.IsRoofChopped());
  EXPECT_FALSE(car->IsRoofChopped());
  EXPECT_TRUE(SameColors(SurfacePixels(view.GetBody()), body));

  CarModel frontOnly = synthcar::MakeModel();
  // The rear bumper sprite is set to -1, so the model has no rear bumper.
  frontOnly.rearBumperSprite = -1;
  auto stripped = MakeCar(frontOnly);
  stripped->SetBumpersStripped(true);
  LogCapture log;
  CarBitmap front(context_, stripped, nullptr, 0);
  // Loading the same car again logs the missing rear bumper a second time, which gives the count
  // of 2 across construction and Load.
  front.Load(stripped, nullptr, 0);
  EXPECT_EQ(log.Count("Car has no rear bumper to strip"), 2);
  // Only the front mask is applied; the rear bumper's chrome stays.
  EXPECT_EQ(SurfacePixel(front.GetBody(), 124, synthcar::kBumperTop).a, 0);
  EXPECT_EQ(SurfacePixel(front.GetBody(), 2, synthcar::kBumperTop), Rgb(192, 192, 192));

  auto plain = MakeCar(frontOnly);
  CarBitmap rear(context_, plain, nullptr, 0);
  // Stripping a missing rear bumper logs and still sets the view's flag, but both of the car's
  // flags stay false.
  rear.StripRearBumper();
  EXPECT_EQ(log.Count("Cannot strip rear bumper: No rear bumper overlay loaded (car may not have one)"), 1);
  EXPECT_TRUE(rear.IsRearBumperStripped());
  EXPECT_FALSE(plain->IsRearBumperStripped());
  EXPECT_FALSE(plain->IsFrontBumperStripped());
}

TEST_F(CarBitmapTest, RestoringOneBumperKeepsTheOtherStripped) {
  auto car = MakeCar();
  CarBitmap view(context_, car, nullptr, 0);
  view.StripFrontBumper();
  view.StripRearBumper();
  EXPECT_TRUE(car->IsFrontBumperStripped() && car->IsRearBumperStripped());
  // Restoring one bumper clears only that view flag. The car reports both bumpers stripped until
  // the second one is restored too.
  view.RestoreFrontBumper();
  EXPECT_FALSE(view.IsFrontBumperStripped());
  EXPECT_TRUE(view.IsRearBumperStripped());
  EXPECT_TRUE(car->IsFrontBumperStripped() && car->IsRearBumperStripped());
  // Column 124 (front) has its chrome back while column 2 (rear) stays cut.
  EXPECT_EQ(SurfacePixel(view.GetBody(), 124, synthcar::kBumperTop), Rgb(192, 192, 192));
  EXPECT_EQ(SurfacePixel(view.GetBody(), 2, synthcar::kBumperTop).a, 0);
  view.RestoreRearBumper();
  EXPECT_FALSE(car->IsFrontBumperStripped() || car->IsRearBumperStripped());
  EXPECT_EQ(SurfacePixel(view.GetBody(), 2, synthcar::kBumperTop), Rgb(192, 192, 192));

  // Without a car only the view flags move.
  CarBitmap empty(context_, nullptr, nullptr, 0);
  empty.StripFrontBumper();
  empty.ChopRoof();
  EXPECT_TRUE(empty.IsFrontBumperStripped());
  EXPECT_FALSE(empty.IsRoofChopped());
}

TEST_F(CarBitmapTest, StickersByNumber) {
  // A custom sticker is a file name in the data directory's stickers folder and nothing else.
  const std::filesystem::path data = std::filesystem::path(std::getenv("HOME")) / "sticker-data";
  // GetDataPath returns a reference, so this assignment points asset lookup at a folder under
  // HOME.
  assets_->GetDataPath() = data;
  ASSERT_TRUE(WriteSolidPng(data / "stickers" / "flag.png", 12, 7));
  ASSERT_TRUE(WriteSolidPng(data / "stickers" / "wide.png", 73, 10));
  // A flag.png at the data root is what "../flag.png" would reach, so its rejection shows the
  // lookup stays inside stickers.
  ASSERT_TRUE(WriteSolidPng(data / "flag.png", 12, 7));
  {
    std::ofstream fake(data / "stickers" / "fake.png");
    fake << "not a picture";
  }
  struct Case {
    int sticker;
    std::string path;
    bool stock;
    bool custom;
  };
  // Stickers 2 and 7 show the stock decal, while 8 and 16 to 18 with no path show nothing. With
  // 18, only the bare name of the readable 12-pixel-wide picture shows. Absolute paths, paths
  // through .., the 73-pixel-wide wide.png, a missing file and a text file named .png are all
  // refused.
  for (const Case& c :
       {Case{2, "", true, false}, Case{7, "", true, false}, Case{16, "", false, false},
        Case{17, "", false, false}, Case{18, "", false, false}, Case{18, "flag.png", false, true},
        Case{18, (data / "stickers" / "flag.png").string(), false, false},
        Case{18, "/etc/passwd", false, false}, Case{18, "../flag.png", false, false},
        Case{18, "..", false, false}, Case{18, "wide.png", false, false},
        Case{18, "missing.png", false, false}, Case{18, "fake.png", false, false},
        Case{8, "", false, false}}) {
    SCOPED_TRACE(std::to_string(c.sticker) + " " + c.path);
    auto car = MakeCar();
    car->SetDecal(c.sticker);
    car->SetCustomDecalPath(c.path);
    CarBitmap view(context_, car, nullptr, 0);
    EXPECT_EQ(view.GetDecal().IsVisible(), c.stock);
    EXPECT_EQ(view.GetCustomDecal().IsVisible(), c.custom);
    if (c.stock) {
      // A stock sticker is a cell in a grid four columns wide, 55 pixels across: sticker 7 is row
      // 1, column 3.
      EXPECT_EQ(view.GetDecal().GetCellRow(), c.sticker / 4);
      EXPECT_EQ(view.GetDecal().GetCellColumn(), c.sticker % 4);
      EXPECT_EQ(view.GetDecal().GetRect().w, 55);
    }
    if (c.custom) {
      EXPECT_EQ(view.GetCustomDecal().GetRect().w, 12);
    }
  }
}

TEST_F(CarBitmapTest, TheStickerIsWipedOnInHalfASecond) {
  auto car = MakeCar();
  car->SetDecal(2);
  CarBitmap view(context_, car, nullptr, 4);
  view.SetPosition(16, 8);
  view.StartStickerWipe();
  ASSERT_TRUE(view.IsStickerWipeActive());
  view.UpdateStickerWipe(0.25f);
  ClearTo(0, 0, 0);
  view.Draw();
  const gfxtest::Image img = ReadBack();
  // Half of the 55 columns are shown, then the five columns of the brush.
  const int x0 = 16 + 40;
  const int y = 8 + 21 + 2;
  const std::vector<uint16_t> ramp = GetPaintRamp(4);
  // Half of 55, rounded down, is 27. Columns 0 to 26 show the sticker green, columns 27 to 31 are
  // the five brush columns, and from 32 on the body still shows shade 5 of paint 4.
  EXPECT_EQ(img.At(x0, y), Rgb(0, 240, 0));
  EXPECT_EQ(img.At(x0 + 26, y), Rgb(0, 240, 0));
  EXPECT_EQ(img.At(x0 + 27, y), Rgb12(ramp[8]));
  EXPECT_EQ(img.At(x0 + 28, y), Rgb(166, 178, 176));
  EXPECT_EQ(img.At(x0 + 29, y), Rgb(144, 144, 145));
  EXPECT_EQ(img.At(x0 + 30, y), Rgb12(ramp[0]));
  EXPECT_EQ(img.At(x0 + 31, y), Rgb12(ramp[8]));
  EXPECT_EQ(img.At(x0 + 32, y), Shade(4, 5));
  view.UpdateStickerWipe(0.25f);
  // The second quarter second ends the wipe, and the progress then reads 0.
  EXPECT_FALSE(view.IsStickerWipeActive());
  EXPECT_EQ(view.GetStickerWipeProgress(), 0.0f);

  // No sticker: the wipe draws nothing of its own and ends as usual.
  auto bare = MakeCar();
  CarBitmap none(context_, bare, nullptr, 4);
  none.SetPosition(16, 8);
  ClearTo(0, 0, 0);
  none.Draw();
  const gfxtest::Image before = ReadBack();
  none.StartStickerWipe();
  none.UpdateStickerWipe(0.25f);
  ClearTo(0, 0, 0);
  none.Draw();
  EXPECT_EQ(ReadBack().rgba, before.rgba);
  // With no sticker the wipe still runs its full half second.
  EXPECT_TRUE(none.IsStickerWipeActive());
  none.UpdateStickerWipe(0.25f);
  EXPECT_FALSE(none.IsStickerWipeActive());
}

TEST_F(CarBitmapTest, WheelsTurnByDistanceAndByGameTime) {
  CarBitmap view(context_, MakeCar(), nullptr, 0);
  // Frames stay in 0..3 for any argument, negative ones included. The cases run in order on the
  // same view.
  for (const auto& c : std::vector<std::pair<int, int>>{{0, 0}, {3, 1}, {9, 0}, {-1, 3}, {-3, 2}}) {
    view.SetWheelFrame(c.first);
    EXPECT_EQ(view.GetWheelFrame(), c.second) << c.first;
  }
  // One step per more than 54 ms of game time while spinning; frame 0 while standing.
  struct Step {
    uint64_t now;
    bool spinning;
    bool reverse;
    int frame;
  };
  // now_ is the fixture's game clock: 1054 - 1000 = 54 ms is not enough for a step, while 1055 is.
  // Stopping drops to frame 0, and in reverse the frame counts down and wraps from 0 to 3.
  for (const Step& s : {Step{1000, true, false, 1}, Step{1054, true, false, 1}, Step{1055, true, false, 2},
                        Step{1200, false, false, 0}, Step{1201, true, false, 3}, Step{1300, true, true, 2},
                        Step{1400, true, true, 1}, Step{1500, true, true, 0}, Step{1600, true, true, 3}}) {
    now_ = s.now;
    view.AnimateWheels(50, 50, s.spinning, s.reverse);
    EXPECT_EQ(view.GetWheelFrame(), s.frame) << s.now;
  }
}

TEST_F(CarBitmapTest, TheHoodShowsOnlyOverABigEngine) {
  auto car = MakeCar();
  CarBitmap view(context_, car, nullptr, 0);
  view.SetPosition(16, 8);
  ClearTo(0, 0, 0);
  view.Draw();
  // With the model's stock engine, the hood pixel at body (100, 15) is grey 128.
  EXPECT_EQ(PixelAt(16 + 100, 8 + 15), Rgb(128, 128, 128));
  // After the engine is swapped, the next Draw shows the black background there, so the view reads
  // the engine at draw time without a reload.
  car->SetEngine(EnginePart(0, 0, 0, 0, 289));
  ClearTo(0, 0, 0);
  view.Draw();
  EXPECT_EQ(PixelAt(16 + 100, 8 + 15), Rgb(0, 0, 0));
}

// Golden images of two cars. The first has stock paint and sticker 2. The second has paint 9 and
// sticker 5, with the roof chopped, both bumpers stripped and wheel frame 2.
TEST_F(CarBitmapTest, DrawnCars) {
  const DriverProfile driver = Driver();
  {
    auto car = MakeCar();
    car->SetDecal(2);
    CarBitmap view(context_, car, &driver, 0);
    const gfxtest::Image img = DrawCorner(view);
    golden::ExpectMatchesGolden("car", "DrawnCar", "stock", img.rgba, img.width, img.height);
  }
  {
    auto car = MakeCar();
    car->SetDecal(5);
    CarBitmap view(context_, car, &driver, 9);
    view.ChopRoof();
    view.StripFrontBumper();
    view.StripRearBumper();
    view.SetWheelFrame(2);
    const gfxtest::Image img = DrawCorner(view);
    golden::ExpectMatchesGolden("car", "DrawnCar", "chopped-stripped", img.rgba, img.width, img.height);
  }
}

TEST(PaintSwatchTest, AWhiteFrameRoundShadesOneToEight) {
  for (int paint : {0, 4, 13}) {
    SDL_Surface* swatch = MakePaintSwatch(paint, 10, 6);
    ASSERT_NE(swatch, nullptr);
    ASSERT_EQ(swatch->format->format, SDL_PIXELFORMAT_ABGR8888);
    const std::vector<uint16_t> ramp = GetPaintRamp(paint);
    SDL_LockSurface(swatch);
    // pitch is in bytes, so each row holds pitch / 4 four-byte pixels.
    const auto at = [&](int x, int y) {
      SDL_Color c;
      SDL_GetRGBA(static_cast<const Uint32*>(swatch->pixels)[y * swatch->pitch / 4 + x], swatch->format, &c.r,
                  &c.g, &c.b, &c.a);
      return c;
    };
    for (int x = 0; x < 10; ++x) {
      for (int y = 0; y < 6; ++y) {
        const bool frame = x == 0 || x == 9 || y == 0 || y == 5;
        // The one-pixel frame is white. Inside it, column x uses ramp entry x, so columns 1 to 8
        // show shades 1 to 8 on every row.
        const HmLibColor shade = AmigaColorToLibColor(ramp[static_cast<size_t>(frame ? 0 : x)]);
        EXPECT_EQ(at(x, y), frame ? Rgb(255, 255, 255) : Rgb(shade.r, shade.g, shade.b)) << x << "," << y;
      }
    }
    SDL_UnlockSurface(swatch);
    SDL_FreeSurface(swatch);
  }
  EXPECT_EQ(MakePaintSwatch(0, 0, 6), nullptr);
  SDL_PixelFormat* f = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  // In ARGB8888, 0x0F80 widens to alpha FF, red FF, green 88 and blue 00.
  EXPECT_EQ(MapRgb12(f, 0x0F80), 0xFFFF8800u);
  SDL_FreeFormat(f);
}

}  // namespace
