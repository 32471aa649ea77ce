#pragma once
// Dates typed by the user: the free-text date check and the logic of the
// "Enter Start Date" dialog (the window itself lives in the shell).

#include <optional>
#include <string>
#include <string_view>

#include "platform/Prompter.h"
#include "records/EventTime.h"

namespace vanto {

struct ParsedDate {
    int day = 0;
    int month = 0;
    int year = 0;
    DayNumber dayNumber = 0;
};

// Exactly three numbers (day, month, year), two-digit years widened, a valid
// date. On failure shows `message` with the caption "Date check" and returns nullopt.
std::optional<ParsedDate> ParseDateText(const std::string& message, std::string_view text,
                                        Prompter& prompter);

// The three edits of the dialog (Day, Month, Year).
struct EnterDateFields {
    std::string day;
    std::string month;
    std::string year;
};

// What the edits show: the given date, else "1", "1", "1994".
EnterDateFields initialEnterDateFields(const std::optional<CalendarDate>& date);
// "Ok" pressed: each field must be a decimal integer, a year below 100 gets
// 1900 added, the date must be valid; else "Invalid date" (caption "Error")
// is shown and nullopt returned.
std::optional<CalendarDate> acceptEnterDateFields(const EnterDateFields& fields, Prompter& prompter);

}  // namespace vanto
