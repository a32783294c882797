#pragma once

#include <string>

// The career clock counts 3600 ticks a game day from June 16 (day 0) to September 15 (day 91).

// Elapsed time in half-hour steps: clock / 150, the clock taken as unsigned.
int ClockToHalfHours(int clock);
// "June 16, 1963": month name, day of the month and the given year.
std::string FormatDate(int clock, int year);
