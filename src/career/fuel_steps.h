#pragma once

// The gas station's paid steps. Fuel is in tenths of a gallon, money in dollars.
struct FuelStep {
  int fuel = 0;
  int bankroll = 0;
  // Fuel and money changed hands.
  bool changed = false;
  // The fill ends: the tank is at its limit or the money is gone.
  bool done = false;
};

// First game: step tenths for min(price, bankroll) dollars, the tank filled up to limit at most.
FuelStep FuelStepFirstGame(int fuel, int bankroll, int price, int step, int limit);
// Second game: perDollar tenths for one dollar, only while that whole dollar's fuel fits under limit.
FuelStep FuelStepSecondGame(int fuel, int bankroll, int perDollar, int limit);
// What the second game leaves in the tank on driving off: at most 170 tenths.
int ClampExitFuel(int fuel);
