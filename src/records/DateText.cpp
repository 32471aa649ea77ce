/*
 * Formats dates and times by appending pieces to a string, with day and month names looked up in
 * the header's tables. The numeric forms print the values they are given without validation. The
 * forms with names tolerate bad input as well: an index outside a table gives an empty name, and
 * an invalid date counts as a Sunday.
 */
#include "records/DateText.h"

#include "platform/Text.h"

namespace vanto {

namespace {

// Pads 0 to 9 only: 7 gives "07", while 12 and negative values are written as they are.
void appendPadded(std::string& out, int value) {
    if (value >= 0 && value < 10) {
        out += '0';
    }
    out += std::to_string(value);
}

std::string dayMonthYear(int day, int month, std::string_view separator, int year) {
    std::string text;
    appendPadded(text, day);
    text += separator;
    appendPadded(text, month);
    text += separator;
    text += std::to_string(year);
    return text;
}

// Callers pass month - 1, so month 0 arrives as -1 and month 13 as 12; both give an empty view.
// Other results point into the constant tables and stay valid for the whole run.
std::string_view nameOf(const auto& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        return {};
    }
    return table[static_cast<std::size_t>(index)];
}

int weekdayOfDate(int day, int month, int year) {
    // Dates that fail validation have no weekday; fall back on Sunday.
    auto number = DayNumberOf(day, month, year);
    // 0 is the index of Sunday in the day tables.
    return number ? weekdayOf(*number) : 0;
}

}  // namespace

std::string FormatDate(const CalendarDate& date, std::string_view separator) {
    return dayMonthYear(date.day, date.month, separator, date.year);
}

std::string FormatDate(const EventTime& time, std::string_view separator) {
    return FormatDate(DateOf(time), separator);
}

std::string FormatDateShort(const CalendarDate& date, std::string_view separator) {
    return dayMonthYear(date.day, date.month, separator, date.year % 100);
}

std::string FormatDateShort(const EventTime& time, std::string_view separator) {
    return FormatDateShort(DateOf(time), separator);
}

std::string FormatDmy(std::string_view separator, int day, int month, int year) {
    // Year 93 is written as 1993 and 5 as 1905; 100 and above are left alone.
    return dayMonthYear(day, month, separator, year < 100 ? year + 1900 : year);
}

std::string FormatDateRange(const CalendarDate& first, const CalendarDate& second) {
    return FormatDmy("/", first.day, first.month, first.year) + " to " +
           FormatDmy("/", second.day, second.month, second.year);
}

std::string FormatClock(int hour, int minute) {
    std::string text;
    appendPadded(text, hour);
    text += ':';
    appendPadded(text, minute);
    return text;
}

std::string FormatClockSeconds(int hour, int minute, int second) {
    std::string text = FormatClock(hour, minute);
    text += ':';
    appendPadded(text, second);
    return text;
}

std::string FormatFileTime(const EventTime& time) {
    std::string text;
    appendPadded(text, time.hour);
    text += ' ';
    appendPadded(text, time.minute);
    text += ' ';
    appendPadded(text, time.second);
    return text;
}

std::string HourLabel(int hour) {
    // Both ends of the day share one label, so a scale running from 0 to 24 starts and ends with
    // "Midnight".
    if (hour == 0 || hour == 24) {
        return "Midnight";
    }
    if (hour >= 1 && hour <= 11) {
        return std::to_string(hour) + " am ";
    }
    if (hour == 12) {
        return "Noon    ";
    }
    if (hour >= 13 && hour <= 23) {
        // 13 gives "1 pm " and 23 gives "11 pm "; the trailing blank is part of the label.
        return std::to_string(hour - 12) + " pm ";
    }
    return {};
}

// 11, 12 and 13 are absent from the cases on purpose of grammar: they reach the default and give
// "11th", "12th" and "13th".
std::string_view OrdinalSuffix(int day) {
    switch (day) {
        case 1:
        case 21:
        case 31:
            return "st";
        case 2:
        case 22:
            return "nd";
        case 3:
        case 23:
            return "rd";
        default:
            return "th";
    }
}

// An impossible date still gives text: 31, 2, 1993 has no day number, so the result is "Sunday
// 31st of February 1993".
std::string FormatLongDate(int day, int month, int year) {
    std::string text(nameOf(kDayNamesFull, weekdayOfDate(day, month, year)));
    text += ' ';
    text += std::to_string(day);
    text += OrdinalSuffix(day);
    text += " of ";
    text += nameOf(kMonthNamesFull, month - 1);
    text += ' ';
    text += std::to_string(year);
    return text;
}

std::string FormatLongDate(DayNumber dayNumber) {
    CalendarDate date = DateOfDayNumber(dayNumber);
    return FormatLongDate(date.day, date.month, date.year);
}

std::string TodayLongDate(const Clock& clock) {
    // The clock is read once, so day, month and year belong to the same moment even around
    // midnight.
    LocalDateTime now = clock.now();
    return FormatLongDate(now.day, now.month, now.year);
}

std::string FormatDayDate(DayNumber dayNumber) {
    CalendarDate date = DateOfDayNumber(dayNumber);
    // The weekday comes straight from the day number, without the validation and Sunday fallback
    // of weekdayOfDate().
    std::string text(nameOf(kDayNamesShort, weekdayOf(dayNumber)));
    text += ' ';
    appendPadded(text, date.day);
    text += '-';
    text += nameOf(kMonthNamesShort, date.month - 1);
    text += '-';
    text += std::to_string(date.year % 100);
    return text;
}

std::string FormatCompactDate(int day, int month, int year) {
    // Only the day letter is raised to upper case; the month keeps its table form, as in
    // "T14Oct93". Tuesday and Thursday share the T, and Saturday and Sunday the S.
    std::string compact = text::upper(nameOf(kDayNamesOneLetter, weekdayOfDate(day, month, year)));
    appendPadded(compact, day);
    compact += nameOf(kMonthNamesShort, month - 1);
    compact += std::to_string(year % 100);
    return compact;
}

std::string FormatDayMonth(int day, int month, int year) {
    std::string text(nameOf(kDayNamesTwoLetters, weekdayOfDate(day, month, year)));
    appendPadded(text, day);
    text += nameOf(kMonthNamesShort, month - 1);
    return text;
}

std::string_view DayLetter(const EventTime& time) {
    return nameOf(kDayNamesOneLetter, weekdayOfDate(time.day, time.month, time.year));
}

std::string_view MonthLabel(int month) {
    return nameOf(kMonthLabels, month - 1);
}

}  // namespace vanto
