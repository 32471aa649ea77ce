/*
 * Turns dates and clock times into countable numbers and back, and does calendar arithmetic with
 * them. A date passes IsValidDate, becomes a day number and returns through DateOfDayNumber; the
 * single-day steps use that pair, so month and year ends need no handling of their own there.
 * Minute stamps build on day numbers, and elapsed times on minute stamps. AddClock and
 * SubtractClock instead carry from field to field in place. No state is kept between calls.
 */
#include "records/EventTime.h"

#include <cstdlib>

namespace vanto {

namespace {

constexpr int kCumulativeNormal[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kCumulativeLeap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Floor division and modulo, so the block arithmetic also holds below day 1.
int floorDiv(int a, int b) {
    // Integer division truncates toward zero, so one is taken off when there is a remainder and
    // the signs differ: floorDiv(-1, 146097) is 0 - 1 = -1, and floorMod then gives 146096.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
int floorMod(int a, int b) {
    return a - floorDiv(a, b) * b;
}

// Counts the leap years from 1 to n: 97 per full 400 years, 24 per full century left over, then
// one in four. For 1999 that is 388 + 72 + 24 = 484.
int leapsBefore(int n) {
    return n / 400 * 97 + n % 400 / 100 * 24 + n % 100 / 4;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsValidDate(int day, int month, int year) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 2099) {
        return false;
    }
    if (month == 2) {
        return day <= (IsLeapYear(year) ? 29 : 28);
    }
    return true;
}

bool IsValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int daysBeforeMonth(int month, bool leapYear) {
    if (month < 1 || month > 13) {
        return 0;
    }
    return leapYear ? kCumulativeLeap[month - 1] : kCumulativeNormal[month - 1];
}

int daysInMonth(int month, int year) {
    if (month < 1 || month > 12) {
        return 31;
    }
    bool leap = IsLeapYear(year);
    // Entry 13 of the tables is the year length, so December needs no special case: 365 - 334 =
    // 31.
    return daysBeforeMonth(month + 1, leap) - daysBeforeMonth(month, leap);
}

std::optional<DayNumber> DayNumberOf(int day, int month, int year) {
    if (!IsValidDate(day, month, year)) {
        return std::nullopt;
    }
    // 1 March 2000 gives 484 + 730000 + 60 + 1 - 365 = 730180. Day 31 of a 30-day month runs on
    // into the next: 31 April and 1 May yield the same number.
    return leapsBefore(year - 1) + year * 365 + daysBeforeMonth(month, IsLeapYear(year)) + day - 365;
}

std::optional<DayNumber> DayNumberOf(const EventTime& time) {
    return DayNumberOf(time.day, time.month, time.year);
}

CalendarDate DateOfDayNumber(DayNumber n) {
    int q400 = floorDiv(n - 1, 146097);
    int r = floorMod(n - 1, 146097) + 1;
    int q100;
    // The last day of a 400-year block would divide to a fifth century (146096 / 36524 = 4), so it
    // is put at the end of the fourth.
    if (r == 146097) {
        q100 = 3;
        r = 36525;
    } else {
        q100 = (r - 1) / 36524;
        r = (r - 1) % 36524 + 1;
    }
    int q4 = (r - 1) / 1461;
    r = (r - 1) % 1461 + 1;
    int q1;
    // Likewise the 366th day of a leap year would divide to a fifth year (1460 / 365 = 4).
    if (r == 1461) {
        q1 = 3;
        r = 366;
    } else {
        q1 = (r - 1) / 365;
        r = (r - 1) % 365 + 1;
    }
    CalendarDate date;
    date.year = q400 * 400 + q100 * 100 + q4 * 4 + q1 + 1;
    // The fourth year of a group is leap, except at the end of a century (q4 is 24) that is not
    // the last of its 400 years.
    bool leap = q1 == 3 && (q4 != 24 || q100 == 3);
    int month = 1;
    // Stops at the month whose successor starts at or after day r: in a leap year r = 60 stays in
    // February, as 60 < 60 fails, and gives day 29.
    while (month < 12 && daysBeforeMonth(month + 1, leap) < r) {
        ++month;
    }
    date.month = month;
    date.day = r - daysBeforeMonth(month, leap);
    return date;
}

int weekdayOf(DayNumber dayNumber) {
    // Day 1 is a Monday and 0 stands for Sunday, so the remainder needs no offset: 730180 gives 3,
    // Wednesday.
    return floorMod(dayNumber, 7);
}

CalendarDate DateOf(const EventTime& time) {
    return CalendarDate{time.day, time.month, time.year};
}

bool NextDay(int& day, int& month, int& year) {
    auto number = DayNumberOf(day, month, year);
    if (!number) {
        return false;
    }
    CalendarDate next = DateOfDayNumber(*number + 1);
    day = next.day;
    month = next.month;
    year = next.year;
    return true;
}

bool PreviousDay(int& day, int& month, int& year) {
    auto number = DayNumberOf(day, month, year);
    if (!number) {
        return false;
    }
    CalendarDate previous = DateOfDayNumber(*number - 1);
    day = previous.day;
    month = previous.month;
    year = previous.year;
    return true;
}

namespace {

// The fields are 16-bit and cannot bind to the int references, hence the copies; they are written
// back only on success.
bool stepDay(EventTime& time, bool forward) {
    int day = time.day, month = time.month, year = time.year;
    if (!(forward ? NextDay(day, month, year) : PreviousDay(day, month, year))) {
        return false;
    }
    time.day = static_cast<std::int16_t>(day);
    time.month = static_cast<std::int16_t>(month);
    time.year = static_cast<std::int16_t>(year);
    return true;
}

}  // namespace

bool NextDay(EventTime& time) {
    return stepDay(time, true);
}
bool PreviousDay(EventTime& time) {
    return stepDay(time, false);
}

void NextMonth(int& month, int& year) {
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

MinuteStamp MinuteStampOf(const EventTime& time) {
    return DayNumberOf(time).value_or(0) * 1440 + time.hour * 60 + time.minute;
}

TimeKey TimeKeyOf(const EventTime& time) {
    return time.year * 10000.0 + time.month * 100.0 + time.day + time.hour * 0.001 + time.minute * 0.00001 +
           time.second * 0.0000001;
}

ClockDecimal ClockDecimalOf(int hour, int minute) {
    if (hour == 23 && minute > 30) {
        return minute / 100.0 - 1.0;
    }
    return hour + minute / 100.0;
}

ElapsedTime ElapsedDHM(const EventTime& a, const EventTime& b) {
    // The absolute difference makes the order of a and b irrelevant. 1530 minutes apart gives 1
    // day, 1 hour and 30 minutes.
    long difference = std::labs(static_cast<long>(MinuteStampOf(a)) - static_cast<long>(MinuteStampOf(b)));
    ElapsedTime elapsed;
    elapsed.days = static_cast<int>(difference / 1440);
    elapsed.hours = static_cast<int>(difference % 1440 / 60);
    elapsed.minutes = static_cast<int>(difference % 60);
    return elapsed;
}

ClockDecimal ElapsedHours(const EventTime& a, const EventTime& b) {
    ElapsedTime elapsed = ElapsedDHM(a, b);
    return elapsed.days * 24.0 + elapsed.hours + elapsed.minutes / 100.0;
}

void AddClock(EventTime& time, int hours, int minutes, int seconds) {
    int second = time.second + seconds;
    int minute = time.minute + minutes;
    int hour = time.hour + hours;
    // Each field carries at most once, from seconds upward, which is why the amounts must stay
    // below one unit. 31 December 23:59:30 plus 45 seconds becomes 1 January 00:00:15 of the next
    // year.
    if (second >= 60) {
        second -= 60;
        ++minute;
    }
    if (minute >= 60) {
        minute -= 60;
        ++hour;
    }
    if (hour >= 24) {
        hour -= 24;
        int day = time.day + 1;
        int month = time.month;
        int year = time.year;
        if (day > daysInMonth(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        time.day = static_cast<std::int16_t>(day);
        time.month = static_cast<std::int16_t>(month);
        time.year = static_cast<std::int16_t>(year);
    }
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    time.second = static_cast<std::int16_t>(second);
}

void SubtractClock(EventTime& time, int hours, int minutes, int seconds) {
    int second = time.second - seconds;
    int minute = time.minute - minutes;
    int hour = time.hour - hours;
    if (second < 0) {
        second += 60;
        --minute;
    }
    if (minute < 0) {
        minute += 60;
        --hour;
    }
    if (hour < 0) {
        hour += 24;
        int day = time.day - 1;
        int month = time.month;
        int year = time.year;
        if (day < 1) {
            // Month and year step back before the month length is read, so the day fits the new
            // month: 1 March 2024 00:10 less 20 minutes is 29 February 23:50.
            if (--month < 1) {
                month = 12;
                --year;
            }
            day = daysInMonth(month, year);
        }
        time.day = static_cast<std::int16_t>(day);
        time.month = static_cast<std::int16_t>(month);
        time.year = static_cast<std::int16_t>(year);
    }
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    time.second = static_cast<std::int16_t>(second);
}

void FixTwoDigitYear(int& year) {
    if (year >= 0 && year <= 9) {
        year += 2000;
    } else if (year >= 10 && year <= 99) {
        year += 1900;
    }
}

void FixTwoDigitYear(std::int16_t& year) {
    int value = year;
    FixTwoDigitYear(value);
    year = static_cast<std::int16_t>(value);
}

}  // namespace vanto
