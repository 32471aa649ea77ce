/*
 * Turns typed dates into checked values, either from one free text or from three separate fields.
 * Both routes report a failure through the prompter before returning nullopt, so callers need no
 * message of their own.
 */
#include "records/DateEntry.h"

#include <charconv>

#include "platform/Text.h"
#include "records/ExtractIntegers.h"

namespace vanto {

std::optional<ParsedDate> ParseDateText(const std::string& message, std::string_view text,
                                        Prompter& prompter) {
    std::vector<std::int16_t> numbers = ExtractIntegers(text, false);
    // Fewer or more than three numbers fall through to the message, as does a date DayNumberOf()
    // rejects.
    if (numbers.size() == 3) {
        int day = numbers[0];
        int month = numbers[1];
        int year = numbers[2];
        FixTwoDigitYear(year);
        if (auto dayNumber = DayNumberOf(day, month, year)) {
            return ParsedDate{day, month, year, *dayNumber};
        }
    }
    prompter.message(message, "Date check", MessageIcon::Exclamation);
    return std::nullopt;
}

EnterDateFields initialEnterDateFields(const std::optional<CalendarDate>& date) {
    if (!date) {
        return {"1", "1", "1994"};
    }
    return {std::to_string(date->day), std::to_string(date->month), std::to_string(date->year)};
}

namespace {

// A decimal integer, blanks around it allowed; nothing else.
std::optional<int> decimalField(std::string_view text) {
    text = text::trim(text, [](char c) { return c == ' '; });
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to stop at the end of the text rejects "12a" and "1 2". A leading plus
    // fails too, since from_chars accepts only a minus, and a number too large for int is reported
    // in `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<CalendarDate> acceptEnterDateFields(const EnterDateFields& fields, Prompter& prompter) {
    auto day = decimalField(fields.day);
    auto month = decimalField(fields.month);
    auto year = decimalField(fields.year);
    if (day && month && year) {
        // 94 becomes 1994 and 5 becomes 1905, while 100 and above stay as typed.
        int fullYear = *year < 100 ? *year + 1900 : *year;
        if (IsValidDate(*day, *month, fullYear)) {
            return CalendarDate{*day, *month, fullYear};
        }
    }
    prompter.message("Invalid date", "Error", MessageIcon::Exclamation);
    return std::nullopt;
}

}  // namespace vanto
