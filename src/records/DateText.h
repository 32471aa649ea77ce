#pragma once
// Names of days and months and every text form of dates and times.

#include <array>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "records/EventTime.h"

namespace vanto {

// Sunday first.
inline constexpr std::array<std::string_view, 7> kDayNamesFull = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 7> kDayNamesShort = {"Sun",   "Mon", "Tues", "Weds",
                                                                   "Thurs", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 7> kDayNamesOneLetter = {"s", "m", "t", "w", "t", "f", "s"};
inline constexpr std::array<std::string_view, 7> kDayNamesTwoLetters = {"Su", "Mo", "Tu", "We",
                                                                        "Th", "Fr", "Sa"};
// January first.
inline constexpr std::array<std::string_view, 12> kMonthNamesFull = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 12> kMonthNamesShort = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<std::string_view, 12> kMonthLabels = {" Jan ", " Feb ", " Mar ", " Apr ",
                                                                  " May ", " Jun ", " Jul ", " Aug ",
                                                                  " Sep ", " Oct ", " Nov ", " Dec "};

// Day and month zero-padded to 2 digits, the year as stored: "14/10/1993".
std::string FormatDate(const EventTime& time, std::string_view separator);
std::string FormatDate(const CalendarDate& date, std::string_view separator);
// The year modulo 100 without a leading zero: "14/10/93", 2005 gives "14/10/5".
std::string FormatDateShort(const EventTime& time, std::string_view separator);
std::string FormatDateShort(const CalendarDate& date, std::string_view separator);
// As FormatDate; a year below 100 first gets 1900 added.
std::string FormatDmy(std::string_view separator, int day, int month, int year);
// "14/10/1993 to 31/12/1993".
std::string FormatDateRange(const CalendarDate& first, const CalendarDate& second);
std::string FormatClock(int hour, int minute);                     // "07:05"
std::string FormatClockSeconds(int hour, int minute, int second);  // "07:05:00"
std::string FormatFileTime(const EventTime& time);                 // "07 05 00"
// "7 am ", "Noon    ", "3 pm ", "Midnight" (also for hour 0); nothing outside 0-24.
std::string HourLabel(int hour);
std::string_view OrdinalSuffix(int day);
// "Thursday 14th of October 1993".
std::string FormatLongDate(DayNumber dayNumber);
std::string FormatLongDate(int day, int month, int year);
std::string TodayLongDate(const Clock& clock = systemClock());
// "Thurs 14-Oct-93".
std::string FormatDayDate(DayNumber dayNumber);
// "T14Oct93".
std::string FormatCompactDate(int day, int month, int year);
// "Th14Oct".
std::string FormatDayMonth(int day, int month, int year);
// One-letter day name of the date: "t".
std::string_view DayLetter(const EventTime& time);
// " Oct "; empty for months outside 1-12.
std::string_view MonthLabel(int month);

}  // namespace vanto
