#include "career/calendar.h"

#include <algorithm>

namespace {

int DayOfClock(int clock) {
  return static_cast<int>(std::min(static_cast<unsigned>(clock) / 3600u, 91u));
}

}  // namespace

int ClockToHalfHours(int clock) {
  return static_cast<int>(static_cast<unsigned>(clock) / 150u);
}

std::string FormatDate(int clock, int year) {
  const int d = DayOfClock(clock);
  const char* month = "September";
  int day = d - 76;
  if (d <= 14) {
    month = "June";
    day = d + 16;
  } else if (d <= 45) {
    month = "July";
    day = d - 14;
  } else if (d <= 76) {
    month = "August";
    day = d - 45;
  }
  return std::string(month) + " " + std::to_string(day) + ", " + std::to_string(year);
}
