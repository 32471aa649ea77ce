#pragma once
// Dates and times of record events: the six-field EventTime, day numbers
// (day 1 = 1 January of year 1, proleptic Gregorian), minute stamps, the
// floating sort key of events and clock arithmetic.

#include <cstdint>
#include <optional>

namespace vanto {

struct EventTime {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;

    friend bool operator==(const EventTime&, const EventTime&) = default;
};

// The date part of an EventTime, or a date on its own.
struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

using DayNumber = std::int32_t;
// DayNumber x 1440 + hour x 60 + minute; seconds are ignored.
using MinuteStamp = std::int32_t;
// year x 10000 + month x 100 + day + hour x 0.001 + minute x 0.00001 +
// second x 0.0000001: orders events by date and time.
using TimeKey = double;
// hours + minutes / 100 (14:30 is 14.30); also elapsed days x 24 + hours + minutes / 100.
using ClockDecimal = double;

struct ElapsedTime {
    int days = 0;
    int hours = 0;    // 0-23
    int minutes = 0;  // 0-59
};

// 0 = Sunday, 1 = Monday ... 6 = Saturday.
enum Weekday : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

bool IsLeapYear(int year);
// Month 1-12, day 1-31, year 1-2099; February 29 only in leap years, never 30
// or 31. The 30-day months accept day 31 (it counts as the 1st of the next month).
bool IsValidDate(int day, int month, int year);
bool IsValidTime(int hour, int minute, int second);

// Days of the months before month m (m = 1..12), and the year length for m = 13.
int daysBeforeMonth(int month, bool leapYear);
// Length of a month as the clock arithmetic rolls it (February 28 or 29).
int daysInMonth(int month, int year);

std::optional<DayNumber> DayNumberOf(int day, int month, int year);
std::optional<DayNumber> DayNumberOf(const EventTime& time);
CalendarDate DateOfDayNumber(DayNumber dayNumber);
int weekdayOf(DayNumber dayNumber);

CalendarDate DateOf(const EventTime& time);

// In place; false (date unchanged) on an invalid date.
bool NextDay(int& day, int& month, int& year);
bool PreviousDay(int& day, int& month, int& year);
bool NextDay(EventTime& time);
bool PreviousDay(EventTime& time);
void NextMonth(int& month, int& year);

// The date must be valid; an invalid date counts as day number 0.
MinuteStamp MinuteStampOf(const EventTime& time);
TimeKey TimeKeyOf(const EventTime& time);
// hour + minute / 100, except that 23:31-23:59 count as just before 0:00 (23:45 gives -0.55).
ClockDecimal ClockDecimalOf(int hour, int minute);
ElapsedTime ElapsedDHM(const EventTime& a, const EventTime& b);
ClockDecimal ElapsedHours(const EventTime& a, const EventTime& b);

// Each amount must be below one unit of the next field (hours < 24,
// minutes < 60, seconds < 60); overflows roll into the next day, month and year.
void AddClock(EventTime& time, int hours, int minutes, int seconds);
void SubtractClock(EventTime& time, int hours, int minutes, int seconds);

// 0-9 become 2000-2009, 10-99 become 1910-1999; other years stay.
void FixTwoDigitYear(int& year);
void FixTwoDigitYear(std::int16_t& year);

}  // namespace vanto
