#pragma once

#include <cstdint>
#include <string>

// The career clock counts 3600 units a game day (300 an hour, 12 hours a day, 5 a minute) from
// June 16 (day 0) to September 15 (day 91); later clocks stay on day 91. The clock is taken as
// unsigned throughout.

constexpr unsigned kClockPerDay = 3600;

struct GameDate {
  const char* monthName = "June";  // "June", "July", "August" or "September"
  int32_t month = 6;               // 6..9
  int32_t day = 16;                // day of the month
  int32_t year = 1963;
};

struct ClockTime {
  int hours = 0;    // 0..11
  int minutes = 0;  // 0..59
};

struct CellPosition {
  int x = 0;
  int y = 0;
};

// clock / 3600, at most 91.
int DayOfClock(int clock);
GameDate DateOfClock(int clock);
ClockTime TimeOfDay(int clock);
// "June 16, 1963": month name, day of the month and the given year (1963 first game, 1969 second).
std::string FormatDate(int clock, int year);
// "%02d:%02d" of the time of day.
std::string FormatTime(int clock);
// Elapsed time in half-hour steps: clock / 150.
int ClockToHalfHours(int clock);
// n * 150.
int HalfHoursToClock(int n);
// The day's cell in the garage's calendar picture (month grids of 18x7 cells, weeks from Sunday);
// {0, 0} for a month outside 6..9 or a day outside 1..31.
CellPosition CalendarCellPosition(int month, int day);
