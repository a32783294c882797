/*
 * Checks the career calendar's clock conversions: a clock value to a date and month, to a time of
 * day and to half-hour counts, and a month and day to a cell on the garage's calendar picture.
 */
#include "career/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One day is 3600 clock units and shows as twelve hours, so an hour is 300 units and a minute 5.
constexpr int kDay = 3600;

TEST(Calendar, DatesAtTheMonthEdges) {
  struct Case {
    int clock;
    const char* date;
    int month;
  };
  // Day 14 is June 30, so clock 0 is June 16; every clock past day 91 stays on September 15.
  for (const Case& c : {Case{0, "June 16, 1963", 6}, Case{kDay - 1, "June 16, 1963", 6},
                        Case{14 * kDay, "June 30, 1963", 6}, Case{15 * kDay, "July 1, 1963", 7},
                        Case{45 * kDay, "July 31, 1963", 7}, Case{46 * kDay, "August 1, 1963", 8},
                        Case{76 * kDay, "August 31, 1963", 8}, Case{77 * kDay, "September 1, 1963", 9},
                        Case{91 * kDay, "September 15, 1963", 9}, Case{100 * kDay, "September 15, 1963", 9},
                        // A negative clock is a huge unsigned one: the last day.
                        Case{-1, "September 15, 1963", 9}}) {
    EXPECT_EQ(FormatDate(c.clock, 1963), c.date) << c.clock;
    EXPECT_EQ(DateOfClock(c.clock).month, c.month) << c.clock;
    EXPECT_EQ(DateOfClock(c.clock).year, 1963);
  }
  EXPECT_EQ(FormatDate(20 * kDay, 1969), "July 6, 1969");
  EXPECT_EQ(DayOfClock(100 * kDay), 91);
}

TEST(Calendar, TimeOfDayAndHalfHours) {
  EXPECT_EQ(FormatTime(0), "00:00");
  EXPECT_EQ(FormatTime(kDay - 1), "11:59");
  // 3 days, then 1500 units for 5 hours and 35 units for 7 minutes.
  EXPECT_EQ(FormatTime(3 * kDay + 300 * 5 + 5 * 7), "05:07");
  EXPECT_EQ(TimeOfDay(kDay + 299).hours, 0);
  EXPECT_EQ(TimeOfDay(kDay + 299).minutes, 59);
  // A half hour is 150 units and the count truncates: 449 / 150 = 2.
  EXPECT_EQ(ClockToHalfHours(449), 2);
  EXPECT_EQ(HalfHoursToClock(2), 300);
  EXPECT_EQ(ClockToHalfHours(HalfHoursToClock(1234)), 1234);
}

TEST(Calendar, CellsOfTheGaragesCalendar) {
  struct Case {
    int month, day, x, y;
  };
  // Months outside June to September and days of 0 or 32 give the cell at 0, 0.
  for (const Case& c : {Case{6, 1, 139, 14}, Case{9, 15, 31, 119}, Case{7, 1, 49, 107}, Case{8, 31, 139, 43},
                        Case{10, 1, 0, 0}, Case{6, 32, 0, 0}, Case{5, 1, 0, 0}, Case{6, 0, 0, 0}}) {
    const CellPosition p = CalendarCellPosition(c.month, c.day);
    EXPECT_EQ(p.x, c.x) << c.month << "/" << c.day;
    EXPECT_EQ(p.y, c.y) << c.month << "/" << c.day;
  }
}

}  // namespace
