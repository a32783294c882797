#include "career/fuel_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs paid steps until one says done; the fuel after each step.
template <typename Step>
std::vector<int> FuelAfterSteps(int fuel, int& bankroll, Step step) {
  std::vector<int> seen;
  for (int i = 0; i < 50; ++i) {
    const FuelStep s = step(fuel, bankroll);
    if (s.changed) seen.push_back(s.fuel);
    fuel = s.fuel;
    bankroll = s.bankroll;
    if (s.done) break;
  }
  return seen;
}

TEST(FuelSteps, FirstGameSteps) {
  int bank = 100;
  EXPECT_EQ(FuelAfterSteps(0, bank, [](int f, int b) { return FuelStepFirstGame(f, b, 1, 30, 170); }),
            (std::vector<int>{30, 60, 90, 120, 150, 170}));
  EXPECT_EQ(bank, 94);
  // The last dollar buys a whole step and ends the fill.
  bank = 1;
  EXPECT_EQ(FuelAfterSteps(0, bank, [](int f, int b) { return FuelStepFirstGame(f, b, 2, 30, 170); }),
            (std::vector<int>{30}));
  EXPECT_EQ(bank, 0);
  // A full tank or no money: nothing changes and the fill is done.
  const FuelStep full = FuelStepFirstGame(170, 50, 1, 30, 170);
  EXPECT_FALSE(full.changed);
  EXPECT_TRUE(full.done);
  const FuelStep broke = FuelStepFirstGame(20, 0, 1, 30, 170);
  EXPECT_FALSE(broke.changed);
  EXPECT_TRUE(broke.done);
}

TEST(FuelSteps, SecondGameStopsAtTheLastWholeDollar) {
  int bank = 10;
  // Regular on the Amiga from 165: one dollar to 195, then 5 < 30 ends the fill.
  EXPECT_EQ(FuelAfterSteps(165, bank, [](int f, int b) { return FuelStepSecondGame(f, b, 30, 200); }),
            (std::vector<int>{195}));
  EXPECT_EQ(bank, 9);
  EXPECT_EQ(ClampExitFuel(195), 170);
  EXPECT_EQ(ClampExitFuel(120), 120);
  // High octane from 170: 30 < 40, the tank counts as full.
  const FuelStep full = FuelStepSecondGame(170, 10, 40, 200);
  EXPECT_FALSE(full.changed);
  EXPECT_TRUE(full.done);
  bank = 3;
  EXPECT_EQ(FuelAfterSteps(0, bank, [](int f, int b) { return FuelStepSecondGame(f, b, 20, 200); }),
            (std::vector<int>{20, 40, 60}));
  EXPECT_EQ(bank, 0);
  // Exactly one dollar's room fills to the limit.
  const FuelStep last = FuelStepSecondGame(160, 5, 40, 200);
  EXPECT_EQ(last.fuel, 200);
  EXPECT_TRUE(last.done);
}

}  // namespace
