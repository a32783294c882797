// The garage's paid jobs: body work, paint, stickers, the car information and calendar, and selling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "car/car_bitmap.h"
#include "career/calendar.h"
#include "career/part_compatibility.h"
#include "data/formats/game_text.h"
#include "garage/buyer.h"
#include "garage/car_info.h"
#include "garage/stickers.h"
#include "garage_test_env.h"
#include "support/png_file.h"
#include "ui/list_dialog.h"
#include "ui/number_entry_dialog.h"

namespace {

namespace fs = std::filesystem;

// Returns true only when one of the dialog's text entries equals the whole string. A null dialog
// gives false, so a GetDialog() result that may be null can be passed straight in and simply fails
// the expectation.
bool HasText(const Dialog* d, const std::string& text) {
  if (!d) return false;
  for (const DialogTextConfig& t : d->GetTexts()) {
    if (t.text == text) return true;
  }
  return false;
}

// Adds helpers on top of GarageTest for driving jobs. Ready builds and settles the garage,
// ClickCar gives a body zone a rectangle and clicks it, Press sends a button id, and Type feeds
// digits as SDL text input to a dialog such as the price entry.
class GarageJobsTest : public GarageTest {
 protected:
  // The garage with its car parked.
  void Ready(int game, ArtSource art = ART_AMIGA) {
    // Settling first lets the car drive in and park, so later clicks land on a standing car; the
    // assertion stops the helper if no car bitmap was made.
    Make(game, art);
    Settle();
    ASSERT_NE(garage_->GetCarBitmap(), nullptr);
  }
  // The synthetic model has no click boxes: its zones are put on the car before the click.
  void ClickCar(const char* zone) {
    // Every zone is given the same 20 by 10 box at (60, 120), so a test that clicks two zones
    // reuses one spot after another.
    garage_->SetZoneRect(zone, SDL_Rect{60, 120, 20, 10});
    ClickZone(zone);
  }
  void Press(Dialog* d, int id) {
    // Checks for a null dialog before the call so it is never dereferenced.
    ASSERT_NE(d, nullptr);
    d->NotifyButton(id);
  }
  void Type(Dialog* d, const char* digits) {
    // The braces zero the event, and strncpy copies at most one byte less than the buffer, so the
    // text always ends in a zero byte. An empty string sends an empty text event.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, digits, sizeof e.text.text - 1);
    d->HandleEvent(e);
  }
};

// Each case first leaves the bankroll one dollar short, then gives the exact price. A short
// bankroll shows the no-money bubble and leaves the dialog open. The exact price empties the
// bankroll, advances the clock by the case's ticks and closes the dialog. Clicking the same zone
// again offers the restoring job at the same price, and its button 1 costs nothing.
TEST_F(GarageJobsTest, BodyWorkChargesItsPricePerGameAndNeedsEnoughMoney) {
  struct Case {
    int game;
    const char* zone;
    const char* title;
    int price;
    int ticks;
  };
  for (const Case& c :
       {Case{0, "front_bumper", "Strip bumper - $20", 20, 1200},
        Case{0, "rear_bumper", "Strip bumper - $20", 20, 1200},
        Case{1, "front_bumper", "Strip bumper - $15", 15, 1200}, Case{0, "roof", "Chop roof - $70", 70, 4800},
        Case{1, "roof", "Chop roof - $70", 70, 4800}}) {
    SCOPED_TRACE(std::string(c.zone) + " game " + std::to_string(c.game));
    Ready(c.game);
    // For example, a $20 bumper job is tried with $19.
    career_.SetBankroll(c.price - 1);
    const uint32_t ticks = career_.GetElapsedTicks();
    ClickCar(c.zone);
    Dialog* d = garage_->GetDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(HasText(d, c.title));
    Press(d, 0);
    EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_JOB_NO_MONEY));
    EXPECT_TRUE(d->IsShown()) << "the player may still say no";
    EXPECT_EQ(career_.GetBankroll(), c.price - 1);

    // A bankroll equal to the price must end at exactly zero, which shows the whole price was
    // charged.
    career_.SetBankroll(c.price);
    Press(d, 0);
    EXPECT_EQ(career_.GetBankroll(), 0);
    EXPECT_EQ(career_.GetElapsedTicks(), ticks + static_cast<uint32_t>(c.ticks));
    EXPECT_FALSE(d->IsShown());
    EXPECT_FALSE(garage_->IsBubbleVisible(Garage::BUBBLE_JOB_NO_MONEY));
    EXPECT_EQ(sound_.played.back(), 7);
    const std::string zone = c.zone;
    // The bumper cases share one check, so either bumper flag being set passes.
    EXPECT_TRUE(zone == "roof" ? car_->IsRoofChopped()
                               : (car_->IsFrontBumperStripped() || car_->IsRearBumperStripped()));

    // The same job again undoes it, for the same price.
    career_.SetBankroll(c.price);
    ClickCar(c.zone);
    // The restoring title for a roof is always $70; for a bumper it uses the case's price, so the
    // second game shows "Restore bumper - $15".
    EXPECT_TRUE(HasText(garage_->GetDialog(), zone == "roof"
                                                  ? "Restore roof - $70"
                                                  : "Restore bumper - $" + std::to_string(c.price)));
    Press(garage_->GetDialog(), 1);
    EXPECT_EQ(career_.GetBankroll(), c.price) << "\"Forget it\" costs nothing";
  }
}

// The car's model has no chopped-roof sprite and no front-bumper sprite (both -1). Clicking those
// zones then shows the refusal bubbles and opens no dialog.
TEST_F(GarageJobsTest, AModelWithoutTheBodyPartRefusesTheJob) {
  // Passing false builds the garage without a current car, as in the dialog test where the chosen
  // car drives in at once, so the car made below becomes the only current car.
  Make(0, ART_AMIGA, false);
  CarModel model = synthcar::MakeModel();
  model.choppedSprite = -1;
  model.frontBumperSprite = -1;
  car_ = std::make_shared<Car>(model);
  car_->SetAllCarburetors(Part());
  career_.AddOwnedCar(car_);
  career_.SetCurrentCar(car_);
  // Leaving the scene and entering it again makes the garage take up the newly set current car
  // before it settles.
  garage_->OnSceneLeave();
  garage_->OnSceneEnter();
  Settle();
  ClickCar("roof");
  EXPECT_EQ(VisibleBubble(), Garage::BUBBLE_CANNOT_CHOP);
  ClickCar("front_bumper");
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_CANNOT_STRIP));
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

// The can starts at the car's own paint, 2. Button 0 steps forward and button 1 steps back, both
// wrapping. Button 3 puts the car's paint back and charges nothing, while button 2 buys the paint
// on the can. A bought paint also sets the decal to kNoSticker and repaints the car bitmap.
TEST_F(GarageJobsTest, ThePaintCycleWrapsAndAPaintJobTakesTheSticker) {
  Make(0, ART_AMIGA);
  car_->SetColor(2);
  car_->SetDecal(3);
  Settle();
  ClickZone("paint_job");
  Dialog* d = garage_->GetPaintDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->IsShown());
  EXPECT_EQ(garage_->GetPaintCanColor(), 2);
  // Eleven steps from 2 reach 13, which wraps to 0 with 13 paints. One step back from 0 then wraps
  // to 12.
  for (int i = 0; i < 11; ++i) Press(d, 0);
  EXPECT_EQ(garage_->GetPaintCanColor(), 0) << "13 paints wrap";
  Press(d, 1);
  EXPECT_EQ(garage_->GetPaintCanColor(), 12);
  Press(d, 3);
  EXPECT_EQ(garage_->GetPaintCanColor(), 2) << "\"Forget it\" puts the can back";
  EXPECT_EQ(career_.GetBankroll(), 500);

  ClickZone("paint_job");
  d = garage_->GetPaintDialog();
  Press(d, 0);
  // $19 is one short of the $20 paint job; the bubble shows and the car keeps paint 2 until the
  // bankroll reaches exactly 20.
  career_.SetBankroll(19);
  Press(d, 2);
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_PAINT_NO_MONEY));
  EXPECT_TRUE(d->IsShown());
  EXPECT_EQ(car_->GetColor(), 2);
  career_.SetBankroll(20);
  const uint32_t ticks = career_.GetElapsedTicks();
  Press(d, 2);
  EXPECT_FALSE(d->IsShown());
  EXPECT_EQ(career_.GetBankroll(), 0);
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 1200);
  EXPECT_EQ(car_->GetColor(), 3);
  EXPECT_EQ(car_->GetDecal(), Garage::kNoSticker);
  EXPECT_EQ(garage_->GetCarBitmap()->GetPaint(), 3);
  EXPECT_EQ(sound_.played.back(), 18);
}

// With the second game's DOS art there are six paints: stepping back from 0 wraps to 5, and
// stepping forward from 5 wraps to 0.
TEST_F(GarageJobsTest, TheDosVersionsOfferSixPaints) {
  Ready(1, ART_DOS_SECOND);
  car_->SetColor(0);
  ClickZone("paint_job");
  Press(garage_->GetPaintDialog(), 1);
  EXPECT_EQ(garage_->GetPaintCanColor(), 5);
  Press(garage_->GetPaintDialog(), 0);
  EXPECT_EQ(garage_->GetPaintCanColor(), 0);
}

// The can icon's rectangle differs by game. The first game's icon is also checked pixel by pixel
// on row 9, where only column 2 is opaque.
TEST_F(GarageJobsTest, ThePaintCanIconStandsWhereEachGameHasIt) {
  struct Case {
    int game;
    SDL_Rect rect;
  };
  for (const Case& c : {Case{0, {233, 166, 10, 12}}, Case{1, {208, 174, 10, 9}}}) {
    SCOPED_TRACE(c.game);
    Make(c.game, ART_AMIGA);
    const Bitmap* can = garage_->GetPaintCan();
    ASSERT_NE(can, nullptr);
    ASSERT_NE(can->GetSurface(), nullptr);
    const SDL_Rect r = can->GetRect();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}));
    if (c.game == 0) {
      // Row 9 of the first game's can holds one painted pixel, in column 2.
      SDL_Surface* s = can->GetSurface();
      // The surface is locked before its pixels are read. Rows are addressed by pitch, not width,
      // and each pixel is read as a 32-bit value.
      SDL_LockSurface(s);
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + 9 * s->pitch);
      for (int x = 0; x < 10; ++x) {
        Uint8 red, green, blue, alpha;
        SDL_GetRGBA(row[x], s->format, &red, &green, &blue, &alpha);
        EXPECT_EQ(alpha, x == 2 ? 255 : 0) << x;
      }
      SDL_UnlockSurface(s);
    }
  }
}

// Custom sticker pictures are written under the HOME folder's "sticker-garage". Emptying it in
// SetUp keeps pictures from an earlier run out of the count.
class GarageStickerTest : public GarageJobsTest {
 protected:
  void SetUp() override {
    GarageJobsTest::SetUp();
    data_ = fs::path(std::getenv("HOME")) / "sticker-garage";
    fs::remove_all(data_);
  }
  // The asset manager's data path is pointed at the test folder after Make and before Settle. This
  // happens before any click opens the sticker dialog, so the dialog lists the pictures written
  // there.
  void MakeWithStickers() {
    Make(0, ART_AMIGA);
    assets_->GetDataPath() = data_;
    Settle();
  }
  fs::path data_;
};

// Nineteen files are written. big.png is 73 pixels wide, one more than the 72-wide pictures that
// are kept. mixed.Png has an extension in mixed case. That leaves seventeen usable pictures, of
// which only sixteen are listed, so s16.png is dropped.
TEST_F(GarageStickerTest, SeventeenPicturesGiveSixteenStickersAndTheOversizedOneIsSkipped) {
  const fs::path folder = data_ / "stickers";
  ASSERT_TRUE(WriteSolidPng(folder / "ABC.png", 40, 20));
  ASSERT_TRUE(WriteSolidPng(folder / "big.png", 73, 10));
  ASSERT_TRUE(WriteSolidPng(folder / "mixed.Png", 10, 10));
  for (int i = 1; i <= 16; ++i) {
    char name[16];
    // The two-digit numbers make s01 to s16 sort as text in numeric order.
    std::snprintf(name, sizeof name, "s%02d.png", i);
    ASSERT_TRUE(WriteSolidPng(folder / name, 72, 25));
  }
  MakeWithStickers();
  ClickZone("stickers");
  const std::vector<std::string>& names = garage_->GetCustomStickerNames();
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names.front(), "ABC.png");
  EXPECT_EQ(names.back(), "s15.png") << "the first sixteen in path order";
  EXPECT_EQ(std::count(names.begin(), names.end(), "big.png"), 0) << "73 pixels wide";
  EXPECT_EQ(std::count(names.begin(), names.end(), "mixed.Png"), 0);

  // 24 stickers in 6 rows: the last page shows rows 4 and 5; the scroll rebuilds on the next frame.
  Press(garage_->GetStickerDialog(), 4);
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_EQ(garage_->GetStickerPage(), 4);
  Press(garage_->GetStickerDialog(), 1);
  Press(garage_->GetStickerDialog(), 3);
  gameNow += 29;
  garage_->RenderFrame();
  ASSERT_EQ(garage_->GetStickerPage(), 1);
  Dialog* d = garage_->GetStickerDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->GetZone("custom_0"), nullptr);
  EXPECT_EQ(d->GetZone("custom_0")->GetText(), "Abc");
  ASSERT_NE(d->GetDrawable("custom_0"), nullptr);
  // A sticker cell is 66 by 33 and this row's cells start at (25, 46). The 40 by 20 picture is
  // centred at 25 + (66 - 40) / 2 = 38 and 46 + (33 - 20) / 2 = 52, with the half pixel dropped.
  const SDL_Rect abc = d->GetDrawable("custom_0")->rect;
  EXPECT_EQ((std::vector<int>{abc.x, abc.y, abc.w, abc.h}), (std::vector<int>{38, 52, 40, 20})) << "centred";
  ASSERT_NE(d->GetDrawable("custom_1"), nullptr);
  const SDL_Rect wide = d->GetDrawable("custom_1")->rect;
  // In the next cell, at x 91, the 72 by 25 picture is scaled to width 66 and height 25 * 66 / 72
  // = 22. It is then centred at y 46 + (33 - 22) / 2 = 51.
  EXPECT_EQ((std::vector<int>{wide.x, wide.y, wide.w, wide.h}), (std::vector<int>{91, 51, 66, 22}))
      << "72x25 shrinks by 66/72";

  // Buying it: $5, 300 ticks, code 18 with the file name alone, the wipe and its sound.
  career_.SetBankroll(5);
  const uint32_t ticks = career_.GetElapsedTicks();
  // Page 1 shows rows 1 and 2: the first custom sticker, number 8, is the second row's first.
  Click(58, 61);
  EXPECT_EQ(career_.GetBankroll(), 0);
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 300);
  EXPECT_EQ(car_->GetDecal(), Garage::kCustomSticker);
  EXPECT_EQ(car_->GetCustomDecalPath(), "ABC.png");
  EXPECT_TRUE(garage_->GetCarBitmap()->IsStickerWipeActive());
  EXPECT_TRUE(garage_->GetCarBitmap()->GetCustomDecal().IsVisible());
  EXPECT_EQ(sound_.played.back(), 24);
  EXPECT_FALSE(d->IsShown());
  // Buying a sticker closes the dialog and sets the page back to 0.
  EXPECT_EQ(garage_->GetStickerPage(), 0);
}

TEST_F(GarageStickerTest, StockDecalsCostFiveDollarsAndShortMoneyJustCloses) {
  MakeWithStickers();
  ClickZone("stickers");
  Dialog* d = garage_->GetStickerDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetZone("decal_2")->GetText(), "Not Bullet Proof");
  ASSERT_NE(d->GetDrawable("decal_5"), nullptr);
  const SDL_Rect frame = d->GetDrawable("decal_5")->rect;
  // decal_5 is the second decal of the second row: its cell starts one cell width (66) and one
  // cell height (33) from (25, 13), plus an offset of 5 and 4.
  EXPECT_EQ((std::vector<int>{frame.x, frame.y}), (std::vector<int>{25 + 66 + 5, 13 + 33 + 4}));
  Press(d, 3);
  EXPECT_EQ(garage_->GetStickerPage(), 0) << "eight stickers need no scrolling";

  // A custom path is set first, so the check below shows that buying a stock decal clears it.
  car_->SetCustomDecalPath("old.png");
  career_.SetBankroll(5);
  // This point lies in the third column of the first row, decal 2, and $5 buys it exactly.
  Click(25 + 66 * 2 + 30, 13 + 15);
  EXPECT_EQ(car_->GetDecal(), 2);
  EXPECT_EQ(car_->GetCustomDecalPath(), "");
  EXPECT_EQ(career_.GetBankroll(), 0);

  // With $4 a click on decal 0 buys nothing and leaves decal 2 on the car, but the dialog still
  // closes.
  career_.SetBankroll(4);
  ClickZone("stickers");
  Click(25 + 30, 13 + 15);
  EXPECT_EQ(car_->GetDecal(), 2);
  EXPECT_EQ(career_.GetBankroll(), 4);
  EXPECT_FALSE(garage_->GetStickerDialog()->IsShown());
}

// Pictures shrink to fit a 66 by 33 cell and are never enlarged; the result is centred. 200 by 100
// fills the cell. 10 by 66 scales by 33 / 66 to 5 by 33 at x (66 - 5) / 2 = 30. 55 by 25 fits as
// it is, at (5, 4).
TEST(StickerCellTest, PicturesFitTheirCellWithoutGrowing) {
  struct Case {
    int w, h;
    SDL_Rect expected;
  };
  for (const Case& c :
       {Case{72, 25, {0, 5, 66, 22}}, Case{40, 20, {13, 6, 40, 20}}, Case{55, 25, {5, 4, 55, 25}},
        Case{200, 100, {0, 0, 66, 33}}, Case{10, 66, {30, 0, 5, 33}}}) {
    const SDL_Rect r = FitStickerInCell(c.w, c.h, 0, 0);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.w << "x" << c.h;
  }
  // The display name drops the extension and keeps only the first letter in upper case.
  EXPECT_EQ(CustomStickerDisplayName("FLAMES.PNG"), "Flames");
  EXPECT_EQ(CustomStickerDisplayName("hot rod.png"), "Hot rod");
}

// --- Car information and calendar ---

std::vector<std::string> Texts(const DialogConfig& c) {
  // Collects the dialog's texts in order, so tests can search them and read the title first.
  std::vector<std::string> out;
  for (const DialogTextConfig& t : c.texts) out.push_back(t.text);
  return out;
}

// Wear is in hundredths of a percent: 2500 reads as 25% and 99 still reads as new. Fuel tenths of
// 159 show as 15 gallons, with the fraction dropped.
TEST(CarInfoTest, TheFirstGameNamesThePartsItself) {
  CarModel model = synthcar::MakeModel();
  model.make = MAKE_FORD;
  Car car(model);
  car.SetFuelTenths(159);
  car.SetManifold(MakeManifoldPart(5, MAKE_FORD));
  Part tires = car.GetTires();
  tires.wear = 2500;
  car.SetTires(tires);
  Part gearbox = car.GetGearbox();
  gearbox.code = 7;
  gearbox.wear = 99;
  car.SetGearbox(gearbox);
  const DialogConfig c = BuildCarInfoConfig(&car, 0, ART_AMIGA, nullptr, {});
  const std::vector<std::string> texts = Texts(c);
  const auto has = [&texts](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_EQ(texts.front(), "Car parts");
  EXPECT_TRUE(has("  Ford tunnel ram."));
  EXPECT_TRUE(has("Trnsmsn 4-spd Ford."));
  EXPECT_TRUE(has("(new)")) << "99 hundredths of a percent";
  EXPECT_TRUE(has("(25% worn)"));
  EXPECT_TRUE(has("Fuel     15 gallons."));
  EXPECT_TRUE(has("Max speed " + std::to_string(car.GetScore()) + " mph."));
  const SDL_Rect box = c.rect;
  EXPECT_EQ((std::vector<int>{box.x, box.y, box.w, box.h}), (std::vector<int>{37, 27, 246, 116}));
  EXPECT_EQ(c.texts[1].rect.y, 47) << "the first row";
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_EQ(c.lines[0].y, 41);

  // Two carburettors on a dual-quad manifold: one row with their count on the Amiga, a row each in the
  // first game's DOS box, which grows with its rows.
  car.SetManifold(MakeManifoldPart(MANIFOLD_DUAL_QUAD, MAKE_FORD));
  car.SetAllCarburetors(MakeCarburetorPart(1));
  ASSERT_EQ(car.CountCarburetors(), 2);
  const auto rowsOf = [](const DialogConfig& config, const std::string& text) {
    std::vector<int> ys;
    for (const DialogTextConfig& t : config.texts)
      if (t.text == text) ys.push_back(t.rect.y);
    return ys;
  };
  const DialogConfig amiga = BuildCarInfoConfig(&car, 0, ART_AMIGA, nullptr, {});
  EXPECT_EQ(rowsOf(amiga, "  2 - 4-brl carbs. Fits all models.").size(), 1u);
  EXPECT_TRUE(rowsOf(amiga, "  4-brl carb. Fits all models.").empty());
  const DialogConfig dos = BuildCarInfoConfig(&car, 0, ART_DOS_FIRST, nullptr, {});
  const std::vector<int> carbs = rowsOf(dos, "  4-brl carb. Fits all models.");
  ASSERT_EQ(carbs.size(), 2u);
  EXPECT_EQ(carbs[1], carbs[0] + 10);
  EXPECT_EQ(dos.texts.back().rect.y, amiga.texts.back().rect.y + 10) << "the second one's row";
  EXPECT_EQ(dos.rect.h, std::max(116, dos.texts.back().rect.y + 10 - 27 + 6));
}

TEST(CarInfoTest, TheSecondGameListsWhatTheAdsName) {
  // With engine, manifold, transmission and carburettors removed, only four parts are left to look
  // up in the ads.
  Car car(synthcar::MakeModel());
  car.RemoveEngine();
  car.RemoveManifold();
  car.RemoveTransmission();
  for (int slot = 0; slot < 3; ++slot) car.RemoveCarburetor(slot);
  std::vector<std::string> asked;
  // The lookup records each category/make/kind it is asked for. It names only tires and the
  // muffler and returns an empty string for the rest.
  const PartAdNameLookup ads = [&asked](int category, int make, int kind) -> std::string {
    asked.push_back(std::to_string(category) + "/" + std::to_string(make) + "/" + std::to_string(kind));
    return category == PART_TIRES ? "Tires from the ad" : category == PART_MUFFLER ? "Muffler ad" : "";
  };
  const DialogConfig c = BuildCarInfoConfig(&car, 1, ART_AMIGA, nullptr, ads);
  const std::vector<std::string> texts = Texts(c);
  EXPECT_EQ(asked.size(), 4u) << "tires, exhaust, muffler, differential";
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Tires from the ad"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Muffler ad"), 1);
  EXPECT_EQ(c.lines[0].y, 39);
  EXPECT_EQ(c.texts[1].rect.y, 41) << "the tires' wear, on the first row";
}

// Without a car the box holds only the title and its line, and keeps the second game's DOS size.
TEST(CarInfoTest, NoCarShowsTheTitleAndLineOnly) {
  const DialogConfig c = BuildCarInfoConfig(nullptr, 1, ART_DOS_SECOND, nullptr, {});
  EXPECT_EQ(Texts(c), std::vector<std::string>{"Car parts"});
  EXPECT_EQ((std::vector<int>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}), (std::vector<int>{29, 22, 262, 146}));
}

TEST_F(GarageJobsTest, TheCalendarShowsTheMonthsPictureAndMarksTheDay) {
  // Clocks 0 and 20 * 3600 map to picture 320, and 50 * 3600 and 91 * 3600 map to picture 319, so
  // several dates share one month picture.
  EXPECT_EQ(CalendarPictureFor(DateOfClock(0).month), 320);
  EXPECT_EQ(CalendarPictureFor(DateOfClock(20 * 3600).month), 320) << "July 6";
  EXPECT_EQ(CalendarPictureFor(DateOfClock(50 * 3600).month), 319) << "August";
  EXPECT_EQ(CalendarPictureFor(DateOfClock(91 * 3600).month), 319) << "September 15";

  // The second game's DOS calendar counts weeks from its own table; the first game's DOS picture sits
  // two pixels to the right of the Amiga one.
  for (const auto& [clock, art, x, y] : std::vector<std::tuple<int, ArtSource, int, int>>{
           {0, ART_DOS_SECOND, 51, 35},
           {91 * 3600, ART_DOS_SECOND, (113 % 7) * 18 + 33, (113 / 7 - 14) * 7 + 105},
           {0, ART_DOS_FIRST, CalendarCellPosition(6, 16).x + 2, CalendarCellPosition(6, 16).y},
           {0, ART_AMIGA, CalendarCellPosition(6, 16).x, CalendarCellPosition(6, 16).y}}) {
    const CalendarMark mark = CalendarHighlightAt(clock, art);
    EXPECT_EQ((std::vector<int>{mark.x, mark.y}), (std::vector<int>{x, y})) << clock << " art " << art;
  }

  // In the dialog the highlight is the cell for month 9, day 15, moved by (80, 4). It is drawn at
  // z 1.
  Ready(0);
  career_.SetElapsedTicks(91 * 3600);
  ClickZone("calendar");
  Dialog* d = garage_->GetCalendarDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->GetDrawable("date_highlight"), nullptr);
  const CellPosition cell = CalendarCellPosition(9, 15);
  EXPECT_EQ(d->GetDrawable("date_highlight")->rect.x, 80 + cell.x);
  EXPECT_EQ(d->GetDrawable("date_highlight")->rect.y, 4 + cell.y);
  EXPECT_EQ(d->GetDrawable("date_highlight")->z, 1);
}

// --- Selling ---

TEST_F(GarageJobsTest, TheBuyerRefusesPricesBeyondSixteenBitsAndBuysTheCar) {
  // In the Buyer test, a list price of 1000 gives an offer of 1000 * (r0 + 75) / 100. The bounds
  // 750 and 940 match r0 from 0 to 19.
  Ready(0);
  car_->SetValue(1000);
  auto other = std::make_shared<Car>(synthcar::MakeModel());
  career_.AddOwnedCar(other);
  garage_->StartSellCar(car_);
  NumberEntryDialog* entry = garage_->GetPriceEntryDialog();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->IsShown());
  const int limit = garage_->GetBuyer()->GetOffer();
  EXPECT_GE(limit, 750);
  EXPECT_LE(limit, 940);

  // Nothing typed, and 65536, are no price: refused with the sound, nothing else changes.
  for (const char* typed : {"", "65536", "99999"}) {
    SCOPED_TRACE(typed);
    entry->ClearDigits();
    Type(entry, typed);
    sound_.played.clear();
    Press(entry, 0);
    EXPECT_EQ(sound_.played, std::vector<int>{22});
    EXPECT_TRUE(entry->IsShown());
    EXPECT_EQ(career_.GetBankroll(), 500);
    EXPECT_EQ(career_.GetOwnedCars().size(), 2u);
  }

  // Asking exactly the buyer's limit sells at once. The price is paid, the clock moves 1200 ticks,
  // and the car leaves the owned list. As it was the current car, the current car, the buyer and
  // the car bitmap are all cleared.
  entry->ClearDigits();
  Type(entry, std::to_string(limit).c_str());
  const uint32_t ticks = career_.GetElapsedTicks();
  Press(entry, 0);
  EXPECT_EQ(career_.GetBankroll(), 500 + limit);
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 1200);
  EXPECT_EQ(career_.GetOwnedCars(), std::vector<std::shared_ptr<Car>>{other});
  EXPECT_EQ(career_.GetCurrentCar(), nullptr) << "the current car was sold";
  EXPECT_EQ(garage_->GetBuyer(), nullptr);
  EXPECT_FALSE(entry->IsShown());
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_SPARE_SALE));
  EXPECT_EQ(garage_->GetCarBitmap(), nullptr);
}

// The other car is sold, worth 2000, asking 100 above the buyer's limit. This brings a counter
// offer in fives, shown through game text 14. Accepting it with button 0 pays exactly that offer.
TEST_F(GarageJobsTest, ACounterOfferIsTakenOrTurnedDown) {
  Ready(0);
  car_->SetValue(1000);
  auto other = std::make_shared<Car>(synthcar::MakeModel());
  other->SetValue(2000);
  career_.AddOwnedCar(other);
  garage_->StartSellCar(other);
  const int limit = garage_->GetBuyer()->GetOffer();
  Type(garage_->GetPriceEntryDialog(), std::to_string(limit + 100).c_str());
  Press(garage_->GetPriceEntryDialog(), 0);
  Dialog* counter = garage_->GetCounterOfferDialog();
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->IsShown());
  const int offer = garage_->GetBuyer()->GetOffer();
  EXPECT_EQ(offer % 5, 0);
  EXPECT_TRUE(HasText(counter, GameText::GetWithNumber(14, offer)));
  Press(counter, 0);
  EXPECT_EQ(career_.GetBankroll(), 500 + offer);
  EXPECT_EQ(career_.GetCurrentCar(), car_.get()) << "selling another car keeps the current one";

  // A car worth nothing is not offered at all.
  car_->SetValue(0);
  garage_->StartSellCar(car_);
  EXPECT_EQ(garage_->GetBuyer(), nullptr);
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

// The tires are listed before the muffler. A row index past the end opens no sale dialog. Selling
// a tire pays nothing, shows game text 7, moves the clock 600 ticks, and marks the list to come
// back.
TEST_F(GarageJobsTest, SpareTiresSellForNothingAndTheListComesBack) {
  Ready(0);
  career_.AddSpareTires(Part(0, 200, MAKE_ANY, TireCodeForKind(2), 2));
  career_.GetSpareList(PART_MUFFLER).push_back(Part(PART_MUFFLER, 1, MAKE_ANY));
  const std::vector<Garage::SpareRef> rows = garage_->CollectSpareParts();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].category, PART_TIRES);
  garage_->SellSparePart(2);
  EXPECT_EQ(garage_->GetSpareSaleDialog(), nullptr) << "no such row";

  const uint32_t ticks = career_.GetElapsedTicks();
  ClickZone("sell_parts");
  ASSERT_NE(garage_->GetSparePartsDialog(), nullptr);
  ASSERT_TRUE(garage_->GetSparePartsDialog()->IsShown());
  garage_->SellSparePart(0);
  EXPECT_FALSE(garage_->GetSparePartsDialog()->IsShown());
  Dialog* sale = garage_->GetSpareSaleDialog();
  ASSERT_NE(sale, nullptr);
  EXPECT_TRUE(HasText(sale, GameText::Get(7)));
  Press(sale, 0);
  EXPECT_EQ(career_.GetBankroll(), 500);
  EXPECT_EQ(career_.GetElapsedTicks(), ticks + 600);
  EXPECT_TRUE(career_.GetSpareTires().empty());
  EXPECT_TRUE(garage_->IsSparePartsPending());
  // The pending list reopens only when the next frame is rendered, 29 ms of game time later.
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_TRUE(garage_->GetSparePartsDialog()->IsShown()) << "the list comes back with the muffler";

  // The muffler's resale is 70% of its price, in fives.
  const int price = SparePartResalePrice(PART_MUFFLER, rows[1].cost, 0, 0);
  garage_->SellSparePart(0);
  EXPECT_TRUE(
      HasText(garage_->GetSpareSaleDialog(), price ? GameText::GetWithNumber(6, price) : GameText::Get(7)));
  Press(garage_->GetSpareSaleDialog(), 0);
  EXPECT_EQ(career_.GetBankroll(), 500 + price);
  // Once the last spare is sold, the next frame clears the pending list and shows the sale bubble
  // instead of reopening the list.
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_FALSE(garage_->IsSparePartsPending());
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_SPARE_SALE)) << "no spares left";
}

}  // namespace
