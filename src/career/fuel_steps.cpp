/*
 * Computes one paid refuelling step for each game as a pure function of its arguments. Each call
 * returns the new fuel and bankroll, whether anything changed, and whether the fill is over.
 */
#include "career/fuel_steps.h"

#include <algorithm>

FuelStep FuelStepFirstGame(int fuel, int bankroll, int price, int step, int limit) {
  FuelStep s{fuel, bankroll, false, false};
  if (fuel < limit && bankroll > 0) {
    s.fuel = std::min(limit, fuel + step);
    // When less than the price remains, all of it is taken; for example, price 5 with 3 dollars
    // left leaves 0.
    s.bankroll = bankroll - std::min(price, bankroll);
    s.changed = true;
  }
  s.done = s.fuel >= limit || s.bankroll <= 0;
  return s;
}

FuelStep FuelStepSecondGame(int fuel, int bankroll, int perDollar, int limit) {
  FuelStep s{fuel, bankroll, false, false};
  if (perDollar <= limit - fuel && bankroll > 0) {
    s.fuel = fuel + perDollar;
    s.bankroll = bankroll - 1;
    s.changed = true;
  }
  s.done = perDollar > limit - s.fuel || s.bankroll <= 0;
  return s;
}

int ClampExitFuel(int fuel) {
  return std::min(fuel, 170);
}
