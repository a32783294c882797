// The race end's settlement on a career made in code: money, jail, scrap, wear and the car it lands on.
#include "race/view/race_settlement.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "support/recording_sound.h"

namespace {

// Bits of the race's end flags, combined with | in the tests. Lost derives tiresBlown from
// kTireBlown so the two always agree.
constexpr uint16_t kCrash = 0x02;
constexpr uint16_t kTireBlown = 0x08;
constexpr uint16_t kEngineBlown = 0x04;
constexpr uint16_t kTransmissionDropped = 0x10;
constexpr uint16_t kBusted = 0x40;

// A career that owns two cars with car current. spareCar shows where the settlement lands when car
// is taken or scrapped.
struct Fixture {
  Career career;
  std::shared_ptr<Car> car = std::make_shared<Car>();
  std::shared_ptr<Car> spareCar = std::make_shared<Car>();
  // Seeded so each test draws the same rolls, such as the tire wear roll, on every run.
  std::mt19937 rng{7};
  RecordingSound sound;

  Fixture(int bankroll, bool pinkSlip = false) {
    career.AddOwnedCar(car);
    career.AddOwnedCar(spareCar);
    career.SetCurrentCar(car);
    career.SetBankroll(bankroll);
    career.SetPendingRace(RACE_DRAG, 0, pinkSlip);
  }

  // car is passed as the car that raced, so wear, breakdowns and scrapping must show on it and
  // never on spareCar.
  RaceSettlement Settle(RaceEndFacts facts) { return SettleRace(facts, career, car, rng, nullptr, &sound); }
};

// Facts of a lost race at the given speed; raceResult 2 goes with playerLost as 1 goes with
// playerWon in the win test.
RaceEndFacts Lost(uint16_t flags, int speed) {
  RaceEndFacts f;
  f.raceResult = 2;
  f.context.endFlags = flags;
  f.context.playerLost = true;
  f.context.playerSpeed = speed;
  f.context.tiresBlown = (flags & kTireBlown) != 0;
  f.segment = 100;
  return f;
}

// A bust at speed 50, with the fine set on both the facts and the context. Passing kTireBlown as
// extra makes new tires cost money before the fine.
RaceEndFacts Busted(int speedFine, uint16_t extra = 0) {
  RaceEndFacts f = Lost(kBusted | extra, 50);
  f.busted = true;
  f.fine = speedFine;
  f.context.copFine = speedFine;
  return f;
}

// Compares pointers, so it asks whether this very car is still owned, not one equal to it.
bool Owned(Career& c, const std::shared_ptr<Car>& car) {
  for (const auto& owned : c.GetOwnedCars())
    if (owned == car) return true;
  return false;
}

// Pins the rules by example: a body value of 1000 scraps for 119, and the repair range steps from
// 20 to 40 between 60 and 61. Tire wear adds the roll to a base: class 0 on a road gives 700 for
// roll 0 and 999 for roll 299.
TEST(RaceEndRulesTest, MoneyAndWearRules) {
  EXPECT_EQ(ScrapValue(1000), 119);
  EXPECT_EQ(WreckJunkValue(2500), 1000);
  EXPECT_EQ(WreckRepairRange(60), 20);
  EXPECT_EQ(WreckRepairRange(61), 40);
  struct Case {
    int tireClass;
    bool road;
    int roll;
    int wear;
  } cases[] = {{0, true, 0, 700}, {0, true, 299, 999},  {0, false, 0, 300},
               {1, true, 0, 400}, {2, false, 299, 499}, {3, true, 299, 699}};
  for (const Case& c : cases) EXPECT_EQ(RaceTireWear(c.tireClass, c.road, c.roll), c.wear) << c.tireClass;
}

TEST(RaceSettlementTest, BustsPayTheFineOrJailThePlayer) {
  struct Case {
    const char* name;
    int bankroll;
    RaceEndFacts facts;
    bool jailed;
    int bankrollAfter;
    int owed;
  } cases[] = {
      {"fine paid", 100, Busted(20), false, 80, 0},
      {"too little for the fine", 40, Busted(50), true, 40, 0},
      // $50 for new tires leaves $10; the $20 fine is more than that.
      {"tires paid, fine not", 60, Busted(20, kTireBlown), true, 10, 0},
      // $30 buys nothing whole: $20 still owed on top of the fine.
      {"tires owed", 30, Busted(20, kTireBlown), true, 0, 20},
  };
  // A fresh Fixture per case, since settling changes the career; no bust leaves the run dialog
  // pending.
  for (Case& c : cases) {
    Fixture f(c.bankroll);
    const RaceSettlement s = f.Settle(c.facts);
    EXPECT_EQ(f.career.IsJailed(), c.jailed) << c.name;
    EXPECT_EQ(f.career.GetBankroll(), c.bankrollAfter) << c.name;
    EXPECT_EQ(s.owed, c.owed) << c.name;
    EXPECT_FALSE(s.runDialogPending) << c.name;
  }
}

// Bankroll 100 plus ScrapValue(1000) = 119 gives 219; spareCar takes the scrapped car's place and
// the garage follows with no wreck dialog.
TEST(RaceSettlementTest, ATotalledCarIsScrappedForItsBodyValue) {
  Fixture f(100);
  RaceEndFacts facts = Lost(kCrash, 95);
  facts.context.carBodyValue = 1000;
  const RaceSettlement s = f.Settle(facts);
  EXPECT_EQ(f.career.GetBankroll(), 219);
  EXPECT_FALSE(Owned(f.career, f.car));
  EXPECT_EQ(f.career.GetCurrentCarRef(), f.spareCar);
  EXPECT_TRUE(s.goToGarage);
  EXPECT_FALSE(s.wreckPending);
}

// Speed 30 gives no wreck dialog, while 31 and 90 do. With no body value set, the crashed car
// stays owned in every case.
TEST(RaceSettlementTest, CrashOutcomesChooseTheWreckDialogAndTheGarage) {
  struct Case {
    int speed;
    bool wreck;
  } cases[] = {{30, false}, {31, true}, {90, true}};
  for (const Case& c : cases) {
    Fixture f(500);
    const RaceSettlement s = f.Settle(Lost(kCrash, c.speed));
    EXPECT_EQ(s.wreckPending, c.wreck) << c.speed;
    EXPECT_TRUE(s.goToGarage) << c.speed;
    EXPECT_TRUE(Owned(f.career, f.car)) << c.speed;
  }
}

// When both engine and gearbox break, only the engine comes out and only sound 23 plays.
TEST(RaceSettlementTest, BreakdownsStripTheCarThatRacedWithTheirSound) {
  Fixture f(500);
  f.Settle(Lost(kEngineBlown | kTransmissionDropped, 40));
  EXPECT_FALSE(f.car->IsEngineFitted());
  EXPECT_TRUE(f.car->IsGearboxFitted()) << "only the engine goes when both break";
  EXPECT_EQ(f.sound.played, std::vector<int>({23}));

  Fixture g(500);
  g.Settle(Lost(kTransmissionDropped, 40));
  EXPECT_FALSE(g.car->IsGearboxFitted());
}

// The stresses become engine and gearbox wear one for one, and fuel drops from 100 to 95 tenths.
// Tire wear lands in 300..599, the spread of the roll.
TEST(RaceSettlementTest, WearFuelAndTiresGoToTheCarThatRaced) {
  Fixture f(500);
  f.car->SetFuelTenths(100);
  RaceEndFacts facts;
  facts.raceResult = 1;
  facts.context.playerWon = true;
  facts.segment = 201;
  facts.engineStress = 300;
  facts.transmissionStress = 200;
  const int tiresBefore = f.car->GetTires().wear;
  const RaceSettlement s = f.Settle(facts);
  EXPECT_TRUE(s.won);
  EXPECT_TRUE(s.runDialogPending);
  EXPECT_EQ(f.car->GetFuelTenths(), 95);
  EXPECT_EQ(f.car->GetEngine().wear, 300);
  EXPECT_EQ(f.car->GetGearbox().wear, 200);
  const int tireWear = f.car->GetTires().wear - tiresBefore;
  EXPECT_GE(tireWear, 300);
  EXPECT_LE(tireWear, 599);

  // A road race settles as one even on the drag strip a debug key switched to: road fuel, drag-strip
  // tire wear.
  Fixture g(500);
  g.car->SetFuelTenths(100);
  // facts is reused, so this is the same won race with only its type and course changed; fuel
  // drops 15 tenths, to 85.
  facts.pendingType = RACE_ROAD;
  facts.dragCourse = true;
  g.Settle(facts);
  EXPECT_EQ(g.car->GetFuelTenths(), 85);
  EXPECT_LE(g.car->GetTires().wear - tiresBefore, 599);
}

// A lost pink slip takes the car that raced; the damage of the race must not land on the car the
// player is left with, and blown tires on the lost car cost nothing.
TEST(RaceSettlementTest, ALostPinkSlipLeavesTheOtherCarsUntouched) {
  // After the loss, spareCar keeps its engine, zero engine wear, tires and fuel; the bankroll
  // stays 100 and no sound plays.
  Fixture f(100, true);
  f.spareCar->SetFuelTenths(100);
  const int spareTires = f.spareCar->GetTires().wear;
  RaceEndFacts facts = Lost(kEngineBlown | kTireBlown, 40);
  facts.segment = 400;
  facts.engineStress = 500;
  facts.context.pinkSlip = true;
  f.Settle(facts);
  EXPECT_FALSE(Owned(f.career, f.car));
  EXPECT_EQ(f.career.GetCurrentCarRef(), f.spareCar);
  EXPECT_TRUE(f.spareCar->IsEngineFitted());
  EXPECT_EQ(f.spareCar->GetEngine().wear, 0);
  EXPECT_EQ(f.spareCar->GetTires().wear, spareTires);
  EXPECT_EQ(f.spareCar->GetFuelTenths(), 100);
  EXPECT_EQ(f.career.GetBankroll(), 100);
  EXPECT_TRUE(f.sound.played.empty());
}

}  // namespace
