/*
 * Turns the career clock into a day, a date, a time of day and their text, converts it to and from
 * half-hour steps, and places a day in the garage calendar. The clock is always divided as
 * unsigned, so a negative clock reads as a very large one.
 */
#include "career/calendar.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned kLastDay = 91;

struct MonthGrid {
  int firstWeekday;  // 0 = Sunday
  int top;
};

// June to September 1963 in the calendar picture.
constexpr MonthGrid kMonthGrids[4] = {{6, 18}, {1, 111}, {4, 19}, {0, 109}};

}  // namespace

int DayOfClock(int clock) {
  return static_cast<int>(std::min(static_cast<unsigned>(clock) / kClockPerDay, kLastDay));
}

GameDate DateOfClock(int clock) {
  const int d = DayOfClock(clock);
  GameDate date;
  // Days 0..14 keep June and 1963 from the defaults; day 15 is July 1 and day 91 is September 15.
  if (d <= 14) {
    date.day = d + 16;
  } else if (d <= 45) {
    date = {"July", 7, d - 14, 1963};
  } else if (d <= 76) {
    date = {"August", 8, d - 45, 1963};
  } else {
    date = {"September", 9, d - 76, 1963};
  }
  return date;
}

ClockTime TimeOfDay(int clock) {
  const unsigned u = static_cast<unsigned>(clock) % kClockPerDay;
  // Clock 3905 is 305 into the day: 1 hour, and 5 / 5 = 1 minute, so "01:01".
  return {static_cast<int>(u / 300), static_cast<int>(u % 300 / 5)};
}

std::string FormatDate(int clock, int year) {
  const GameDate date = DateOfClock(clock);
  return std::string(date.monthName) + " " + std::to_string(date.day) + ", " + std::to_string(year);
}

std::string FormatTime(int clock) {
  const ClockTime t = TimeOfDay(clock);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hours, t.minutes);
  return text;
}

int ClockToHalfHours(int clock) {
  return static_cast<int>(static_cast<unsigned>(clock) / 150u);
}

int HalfHoursToClock(int n) {
  // Wraps like the clock itself instead of overflowing.
  return static_cast<int>(static_cast<unsigned>(n) * 150u);
}

CellPosition CalendarCellPosition(int month, int day) {
  if (month < 6 || month > 9 || day < 1 || day > 31) return {};
  const MonthGrid& grid = kMonthGrids[month - 6];
  // June 16: c = 15 + 6 = 21, so week 3 and column 0, giving x 31 and y 3 * 7 + 18 - 4 = 35.
  const int c = day - 1 + grid.firstWeekday;
  return {c % 7 * 18 + 31, c / 7 * 7 + grid.top - 4};
}
