/*
 * Checks the garage scene outside its spare parts. It checks which zones, texts and rects each
 * game and art source lays out. It checks how the car drives in and parks. It checks which bubble
 * or scene switch each zone click gives, in a fixed order of refusals, with the ticks each trip
 * costs. Further tests cover a garage with no car or a sold car, the out-of-dough state, and the
 * rule for grudge night days. Most tests go through the fixture's `Make`, `Settle`, `ClickZone`
 * and `VisibleBubble`, and read scene switches from `switched_`.
 */
#include "garage/garage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage_test_env.h"

namespace {

// One expected zone: the game (0 or 1), the art source, the zone id, its hover text and its rect.
struct LayoutRow {
  int game;
  ArtSource art;
  const char* id;
  const char* text;
  SDL_Rect rect;
};

// A few zones of each of the four layouts, including the ones only one game has.
const LayoutRow kLayoutRows[] = {
    {0, ART_AMIGA, "drink", "Wanna drink ?", {0, 161, 15, 25}},
    {0, ART_AMIGA, "gas_can", "Wanna tank ?", {288, 161, 23, 26}},
    {0, ART_AMIGA, "goto_diner", "Hit the street", {0, 42, 40, 62}},
    {0, ART_AMIGA, "stickers", "Stickers - $5", {216, 63, 17, 10}},
    {0, ART_DOS_FIRST, "drink", "Wanna drink ?", {3, 159, 10, 27}},
    {0, ART_DOS_FIRST, "sell_parts", "Sell parts", {97, 69, 21, 19}},
    {0, ART_DOS_FIRST, "goto_diner", "Hit the street", {0, 28, 39, 100}},
    {1, ART_AMIGA, "under_car", "Under the car", {80, 172, 50, 10}},
    {1, ART_AMIGA, "grudge_night", "Vodada Divad - entry fee $30", {192, 63, 27, 19}},
    {1, ART_AMIGA, "roof", "The roof", {0, 0, 0, 0}},
    {1, ART_DOS_SECOND, "goto_diner", "Hit the street", {0, 53, 40, 72}},
    {1, ART_DOS_SECOND, "tires", "Change tires", {144, 169, 32, 17}},
    {1, ART_DOS_SECOND, "transmission", "Change transmission", {0, 0, 0, 0}},
};

TEST_F(GarageTest, EachGameAndPictureSetHasItsLayout) {
  for (const LayoutRow& row : kLayoutRows) {
    SCOPED_TRACE(std::string(row.id) + " game " + std::to_string(row.game) + " art " +
                 std::to_string(row.art));
    // The third argument `false` is also what the empty-garage test passes, so the layout is
    // checked without a car in it.
    Make(row.game, row.art, false);
    const Zone* zone = garage_->FindZone(row.id);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetText(), row.text);
    const SDL_Rect r = zone->GetRect();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{row.rect.x, row.rect.y, row.rect.w, row.rect.h}));
    EXPECT_TRUE(zone->onClick) << "every zone of the layout acts";
    // The zones of the other game are missing.
    for (const char* id : row.game == 0 ? std::vector<const char*>{"grudge_night", "under_car"}
                                        : std::vector<const char*>{"drink", "stickers"}) {
      EXPECT_EQ(garage_->FindZone(id), nullptr) << id;
    }
  }
}

TEST_F(GarageTest, TheCarDrivesInFromTheLeftAndParksUnderItsSign) {
  Make(0, ART_AMIGA);
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_TRUE(garage_->IsMoving());
  // One frame in, the car is still left of the screen edge, and no action can start.
  EXPECT_LT(garage_->GetCarX(), 0);
  EXPECT_FALSE(garage_->CanStartAction());
  Settle();
  EXPECT_FALSE(garage_->IsMoving());
  EXPECT_EQ(garage_->GetCarX(), garage_->GetCarParkPosition().first);
  // It parks at x 35.
  EXPECT_EQ(garage_->GetCarParkPosition().first, 35);
  EXPECT_TRUE(garage_->CanStartAction());

  // Coming back with the same car: it stands there at once.
  garage_->OnSceneLeave();
  garage_->OnSceneEnter();
  gameNow += 29;
  garage_->RenderFrame();
  // Re-entering with the same car skips the drive-in.
  EXPECT_FALSE(garage_->IsMoving());
  EXPECT_EQ(garage_->GetCarX(), 35);
}

// Each case: set up the car and the career, click the zone, and expect the bubble or the scene.
struct RefusalCase {
  const char* name;
  int game;
  bool dos;
  const char* zone;
  int fuel;
  int bankroll;
  int day;
  bool drivable;
  int bubble;  // expected visible bubble, -1 none
  int scene;   // expected scene switch, -1 none
};

// The rows pin down the order of checks. A full tank refuses before money is checked (140 in game
// 0 and on the Amiga art of game 1 at 130; the DOS art of game 1 still takes gas at 140). The
// diner needs 9 tenths of fuel, and a car that cannot drive is refused before fuel is checked.
// Grudge night checks the day first, even with no fuel, no money and a broken car. After the day
// it checks the car, then fuel, then the $30 fee.
const RefusalCase kRefusals[] = {
    {"drink only talks", 0, false, "drink", 100, 500, 0, true, Garage::BUBBLE_DRINK, -1},
    {"full tank even without money", 0, false, "gas_can", 140, 0, 0, true, Garage::BUBBLE_TANK_FULL, -1},
    {"almost full and broke", 0, false, "gas_can", 139, 0, 0, true, Garage::BUBBLE_NO_MONEY_FOR_GAS, -1},
    {"one dollar buys gas", 0, false, "gas_can", 139, 1, 0, true, -1, 2},
    {"second game Amiga tank is 130", 1, false, "gas_can", 130, 50, 0, true, Garage::BUBBLE_TANK_FULL, -1},
    {"second game DOS tank is 150", 1, true, "gas_can", 140, 50, 0, true, -1, 2},
    {"eight tenths stay home", 0, false, "goto_diner", 8, 500, 0, true, Garage::BUBBLE_LOW_FUEL, -1},
    {"nine tenths leave", 0, false, "goto_diner", 9, 500, 0, true, -1, 1},
    {"a car that cannot drive before fuel", 0, false, "goto_diner", 0, 500, 0, false,
     Garage::BUBBLE_CANNOT_DRIVE, -1},
    {"not a Vodada Divad day first", 1, false, "grudge_night", 0, 0, 2, false,
     Garage::BUBBLE_NOT_GRUDGE_NIGHT, -1},
    {"Vodada Divad with a broken car", 1, false, "grudge_night", 100, 500, 3, false,
     Garage::BUBBLE_CANNOT_DRIVE, -1},
    {"Vodada Divad on 23 tenths", 1, false, "grudge_night", 23, 500, 10, true, Garage::BUBBLE_LOW_FUEL, -1},
    {"Vodada Divad with $29", 1, false, "grudge_night", 100, 29, 17, true, Garage::BUBBLE_NO_ENTRY_FEE, -1},
    {"Vodada Divad with $30", 1, false, "grudge_night", 100, 30, 3, true, -1, 13},
    {"newspaper", 0, false, "newspaper", 0, 0, 0, false, -1, 5},
};

TEST_F(GarageTest, ZoneActionsRefuseInOrderOrLeave) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    switched_.clear();
    garage_.reset();
    // Each case gets a fresh garage and career, so a bankroll or tick count cannot carry over.
    career_ = Career();
    Make(c.game, c.game == 0 ? (c.dos ? ART_DOS_FIRST : ART_AMIGA) : (c.dos ? ART_DOS_SECOND : ART_AMIGA));
    Settle();
    car_->SetFuelTenths(c.fuel);
    if (!c.drivable) car_->RemoveEngine();
    career_.SetBankroll(c.bankroll);
    // The day is set from ticks at 3600 a day.
    career_.SetElapsedTicks(c.day * 3600);
    const uint32_t ticks = career_.GetElapsedTicks();
    ClickZone(c.zone);
    EXPECT_EQ(VisibleBubble(), c.bubble);
    EXPECT_EQ(switched_, c.scene < 0 ? std::vector<int>{} : std::vector<int>{c.scene});
    // Trips by car cost 300 ticks now and 300 on the return; the newspaper only on the return.
    const bool byCar = c.scene == 1 || c.scene == 2 || c.scene == 13;
    EXPECT_EQ(career_.GetElapsedTicks(), ticks + (byCar ? Garage::kTravelTicks : 0));
    // Every scene switch books a return trip, including the newspaper.
    EXPECT_EQ(career_.GetTripBackTicks(), c.scene >= 0 ? Garage::kTravelTicks : 0);
    EXPECT_EQ(grudgeStarts_, c.scene == 13 ? 1 : 0);
    // The fixture's counter is not reset with the garage, so it is cleared here for the next case.
    grudgeStarts_ = 0;
  }
}

TEST_F(GarageTest, NothingStartsWhileTheCarDrivesIn) {
  Make(0, ART_AMIGA);
  gameNow += 29;
  garage_->RenderFrame();
  ClickZone("drink");
  // A click during the drive-in shows no bubble.
  EXPECT_EQ(VisibleBubble(), -1);
}

TEST_F(GarageTest, CarZonesWithoutACarRefuseWithTheNoCarBubble) {
  Make(0, ART_AMIGA);
  Settle();
  // The car is sold: the zones still lie where its bumpers and roof were.
  career_.RemoveOwnedCar(car_);
  career_.SetCurrentCar(nullptr);
  car_.reset();
  for (const char* id : {"rear_bumper", "front_bumper", "roof", "transmission", "engine", "tires",
                         "paint_job", "gas_can", "car_info", "stickers", "goto_diner"}) {
    SCOPED_TRACE(id);
    // The rects are set again on every pass, so each click lands on a known spot whatever the
    // previous frame did to them.
    garage_->SetZoneRect("rear_bumper", SDL_Rect{40, 130, 20, 12});
    garage_->SetZoneRect("front_bumper", SDL_Rect{140, 130, 20, 12});
    garage_->SetZoneRect("roof", SDL_Rect{80, 110, 40, 6});
    garage_->SetZoneRect("transmission", SDL_Rect{90, 140, 10, 6});
    garage_->SetZoneRect("engine", SDL_Rect{120, 120, 20, 6});
    ClickZone(id);
    EXPECT_EQ(VisibleBubble(), Garage::BUBBLE_NO_CAR);
    // Clears any dialog the click opened before the next zone is tried.
    garage_->SetDialog(nullptr);
    // Hides the bubble for the next click.
    gameNow += 6000;
    garage_->RenderFrame();
  }
  // The end of a fade drops the sold car's view; the zones still refuse.
  garage_->OnFadeDone();
  ClickZone("rear_bumper");
  EXPECT_EQ(VisibleBubble(), Garage::BUBBLE_NO_CAR);
}

TEST_F(GarageTest, NoCarMeansAnEmptyGarageAndMostZonesStillWork) {
  Make(0, ART_AMIGA, false);
  career_.SetBankroll(1000);
  Settle();
  // With no car there is no car view.
  EXPECT_EQ(garage_->GetCarBitmap(), nullptr);
  ClickZone("newspaper");
  EXPECT_EQ(switched_, std::vector<int>{5});
  ClickZone("sell_parts");
  // Selling parts with an empty spare list answers with the no-spares bubble.
  EXPECT_EQ(VisibleBubble(), Garage::BUBBLE_NO_SPARES);
}

TEST_F(GarageTest, OutOfDoughSwallowsEverythingUntilAPressOpensTheHallOfFame) {
  Make(0, ART_AMIGA, false);
  // A bankroll of 10 on entering puts the garage into the out-of-dough state with its bubble.
  career_.SetBankroll(10);
  garage_->OnSceneEnter();
  EXPECT_TRUE(garage_->IsOutOfDough());
  EXPECT_TRUE(garage_->IsBubbleVisible(Garage::BUBBLE_OUT_OF_DOUGH));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // Mouse motion is consumed (the result is 1) but switches nothing. Only the key press leaves, to
  // scene 6, and clears the state.
  EXPECT_EQ(garage_->HandleEvent(motion), 1);
  EXPECT_TRUE(switched_.empty());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_EQ(garage_->HandleEvent(key), 1);
  EXPECT_EQ(switched_, std::vector<int>{6});
  EXPECT_FALSE(garage_->IsOutOfDough());
}

TEST_F(GarageTest, GrudgeNightDaysAreEveryWeekFromTheFourthDay) {
  EXPECT_FALSE(IsGrudgeNightDay(-4));
  EXPECT_FALSE(IsGrudgeNightDay(0));
  // Day 3 is the first grudge night and day 10 the next, so they come every seven days. Day 11,
  // day 0 and negative days are not grudge nights.
  EXPECT_TRUE(IsGrudgeNightDay(3));
  EXPECT_TRUE(IsGrudgeNightDay(10));
  EXPECT_FALSE(IsGrudgeNightDay(11));
}

}  // namespace
