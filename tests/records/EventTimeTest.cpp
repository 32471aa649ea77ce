/*
 * Checks the calendar and clock arithmetic: day numbers counted from 1 January of year 1, their
 * inverse, stepping by days and months, and clock times added, subtracted, compared and turned
 * into numbers. Several functions change their arguments in place, so the tests read the same
 * variables back after the call.
 */
#include "records/EventTime.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

// The casts are needed because brace initialisation does not allow an int variable to narrow to a
// 16-bit field.
EventTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EventTime{static_cast<std::int16_t>(year),   static_cast<std::int16_t>(month),
                     static_cast<std::int16_t>(day),    static_cast<std::int16_t>(hour),
                     static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second)};
}

TEST(DayNumberTest, KnownDaysAndWeekdays) {
    EXPECT_EQ(DayNumberOf(1, 1, 1), 1);
    EXPECT_EQ(DayNumberOf(14, 10, 1993), 727850);
    EXPECT_EQ(weekdayOf(727850), Thursday);
    EXPECT_EQ(weekdayOf(1), Monday);
    // 31 April is accepted and is 1 May.
    EXPECT_EQ(DayNumberOf(31, 4, 1994), DayNumberOf(1, 5, 1994));
}

// Day 31 passes in the thirty-day month tried here, but February is held to its real length. Years
// run from 1 to 2099.
TEST(DayNumberTest, ValidityRules) {
    struct Case {
        int day, month, year;
        bool valid;
    } cases[] = {
        {29, 2, 1900, false}, {29, 2, 2000, true},  {29, 2, 1996, true}, {29, 2, 1995, false},
        {30, 2, 2000, false}, {31, 2, 2000, false}, {31, 4, 1994, true}, {31, 12, 2099, true},
        {1, 1, 2100, false},  {1, 1, 0, false},     {0, 1, 1994, false}, {32, 1, 1994, false},
        {1, 0, 1994, false},  {1, 13, 1994, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidDate(c.day, c.month, c.year), c.valid) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(DayNumberOf(c.day, c.month, c.year).has_value(), c.valid);
    }
    EXPECT_TRUE(IsValidTime(23, 59, 59));
    EXPECT_FALSE(IsValidTime(24, 0, 0));
    EXPECT_FALSE(IsValidTime(0, 60, 0));
    EXPECT_FALSE(IsValidTime(0, 0, 60));
    EXPECT_FALSE(IsValidTime(-1, 0, 0));
}

TEST(DayNumberTest, InverseOfEveryDateOfYears1To2099) {
    DayNumber expected = 1;
    for (int year = 1; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Stopping at the real month length keeps out dates such as 31 April, which share a
            // number with the next day and would break the one-to-one count.
            for (int day = 1; day <= daysInMonth(month, year); ++day) {
                auto number = DayNumberOf(day, month, year);
                ASSERT_TRUE(number);
                ASSERT_EQ(*number, expected) << day << "/" << month << "/" << year;
                ASSERT_EQ(DateOfDayNumber(*number), (CalendarDate{day, month, year}));
                ++expected;
            }
        }
    }
}

TEST(DayNumberTest, NextAndPreviousDay) {
    int day = 31, month = 12, year = 1993;
    ASSERT_TRUE(NextDay(day, month, year));
    EXPECT_EQ((CalendarDate{day, month, year}), (CalendarDate{1, 1, 1994}));
    ASSERT_TRUE(PreviousDay(day, month, year));
    EXPECT_EQ((CalendarDate{day, month, year}), (CalendarDate{31, 12, 1993}));
    day = 30;
    month = 2;
    // 30 February is refused and the arguments stay as they were.
    EXPECT_FALSE(NextDay(day, month, year));
    EXPECT_EQ(day, 30);
    month = 12;
    year = 1994;
    NextMonth(month, year);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 1995);
}

TEST(ClockTest, ClockDecimalTreatsLastHalfHourAsBeforeMidnight) {
    // The value is hours with the minutes as two decimals. After 23:30 a whole 24 is taken off:
    // 23.31 - 24 = -0.69.
    EXPECT_NEAR(ClockDecimalOf(23, 31), -0.69, 1e-12);
    EXPECT_NEAR(ClockDecimalOf(23, 45), -0.55, 1e-12);
    EXPECT_NEAR(ClockDecimalOf(23, 30), 23.30, 1e-12);
    EXPECT_NEAR(ClockDecimalOf(0, 15), 0.15, 1e-12);
    EXPECT_NEAR(ClockDecimalOf(14, 30), 14.30, 1e-12);
}

TEST(ClockTest, StampsKeysAndElapsedTime) {
    EXPECT_EQ(MinuteStampOf(at(1993, 10, 14, 7, 5, 59)), 727850 * 1440 + 7 * 60 + 5);
    // The date forms the whole part and hhmmss divided by ten million the fraction: 07:05:03 gives
    // 0.0070503. Keys therefore sort in time order, and one second is a step of 1e-7.
    EXPECT_NEAR(TimeKeyOf(at(1993, 10, 14, 7, 5, 3)), 19931014.0070503, 1e-8);
    EXPECT_LT(TimeKeyOf(at(1993, 10, 14, 23, 59, 59)), TimeKeyOf(at(1993, 10, 15)));
    EXPECT_LT(TimeKeyOf(at(1993, 10, 14, 7, 5, 3)), TimeKeyOf(at(1993, 10, 14, 7, 5, 4)));

    // The later time comes first here, but second in ElapsedHours below. Two days, 2 hours and 10
    // minutes is 50 hours 10 minutes, written 50.10 and not as a decimal fraction of an hour.
    ElapsedTime elapsed = ElapsedDHM(at(1994, 1, 2, 8, 10), at(1993, 12, 31, 6, 0));
    EXPECT_EQ(elapsed.days, 2);
    EXPECT_EQ(elapsed.hours, 2);
    EXPECT_EQ(elapsed.minutes, 10);
    EXPECT_NEAR(ElapsedHours(at(1993, 12, 31, 6, 0), at(1994, 1, 2, 8, 10)), 50.10, 1e-12);
}

TEST(ClockTest, AddAndSubtractRollDaysMonthsAndYears) {
    struct Case {
        EventTime start;
        int hours, minutes, seconds;
        EventTime added;
    } cases[] = {
        {at(1993, 12, 31, 23, 0, 0), 2, 0, 0, at(1994, 1, 1, 1, 0, 0)},
        {at(1996, 2, 28, 23, 30, 0), 1, 0, 0, at(1996, 2, 29, 0, 30, 0)},
        {at(1995, 2, 28, 23, 30, 0), 1, 0, 0, at(1995, 3, 1, 0, 30, 0)},
        {at(1994, 4, 30, 23, 59, 59), 0, 0, 1, at(1994, 5, 1, 0, 0, 0)},
        {at(1994, 1, 31, 22, 50, 30), 1, 9, 30, at(1994, 2, 1, 0, 0, 0)},
    };
    // Subtracting the same amount must restore the start exactly, so each carry is also tested as
    // a borrow.
    for (const Case& c : cases) {
        EventTime time = c.start;
        AddClock(time, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(time, c.added);
        SubtractClock(time, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(time, c.start);
    }
    EventTime time = at(1996, 3, 1, 0, 30, 0);
    SubtractClock(time, 1, 0, 0);
    EXPECT_EQ(time, at(1996, 2, 29, 23, 30, 0));
}

// 0 to 9 fall in the 2000s and 10 to 99 in the 1900s; from 100 on the year is taken as written.
TEST(ClockTest, TwoDigitYears) {
    struct Case {
        int given, fixed;
    } cases[] = {{0, 2000},  {5, 2005},  {9, 2009},  {10, 1910},
                 {50, 1950}, {99, 1999}, {100, 100}, {1994, 1994}};
    for (const Case& c : cases) {
        int year = c.given;
        FixTwoDigitYear(year);
        EXPECT_EQ(year, c.fixed);
    }
}

}  // namespace
}  // namespace vanto
