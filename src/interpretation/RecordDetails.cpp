/*
 * Fills the record details form, checks what was typed and copies it into the record, and
 * separately estimates a predicted peak flow from sex, age and height. Text passes through strict
 * parsers that return nothing on bad input. Accepting the form runs its checks before the first
 * assignment, so a refused form leaves the record as it was.
 */
#include "interpretation/RecordDetails.h"

#include <cmath>
#include <regex>

#include "platform/Prompter.h"
#include "platform/Text.h"
#include "records/DateText.h"

namespace vanto::entry {

namespace {

std::optional<int> wholeNumber(const std::string& text) {
    const std::string trimmed(text::trim(text));
    // Nine digits at most keep std::stoi within the range of int. Signs, decimal points and inner
    // blanks are refused.
    if (trimmed.empty() || trimmed.size() > 9 ||
        trimmed.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(trimmed);
}

}  // namespace

RecordDetailsFields initialRecordDetails(const PefRecord& record, bool isNew,
                                         const std::string& hospitalPrefix, const CalendarDate& today) {
    RecordDetailsFields fields;
    if (isNew) {
        fields.identifier = hospitalPrefix;
        fields.predictedPef = "0";
        fields.startDate = FormatDate(today, "/");
        fields.name = "Unknown";
        return fields;
    }
    fields.identifier = record.patientIdentifier;
    fields.predictedPef = std::to_string(record.predictedPef);
    if (!record.events.empty()) {
        fields.startDate = FormatDate(record.events.begin()->time, "/");
    } else if (record.startDay > 0) {
        // With no events to date the record, its stored start day is used when it is above 0, and
        // today's date otherwise.
        fields.startDate = FormatDate(DateOfDayNumber(record.startDay), "/");
    } else {
        fields.startDate = FormatDate(today, "/");
    }
    fields.name = record.patientName;
    return fields;
}

std::optional<CalendarDate> parseStartDate(const std::string& text) {
    static const std::regex picture(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})\s*$)");
    std::smatch match;
    if (!std::regex_match(text, match, picture)) {
        return std::nullopt;
    }
    CalendarDate date{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
    // The number of typed digits decides, not the value: 14/10/93 means 1993, while 0093 stays
    // year 93 and goes on to the validity check.
    if (match[3].length() == 2) {
        date.year += 1900;
    }
    if (!IsValidDate(date.day, date.month, date.year)) {
        return std::nullopt;
    }
    return date;
}

bool acceptRecordDetails(PefRecord& record, const RecordDetailsFields& fields, bool isNew,
                         Prompter& prompter) {
    const std::optional<int> predicted = wholeNumber(fields.predictedPef);
    if (!predicted || *predicted > 999) {
        prompter.message("The predicted PEF must be a whole number from 0 to 999", "Enter Record Details",
                         MessageIcon::Exclamation);
        return false;
    }
    const std::optional<CalendarDate> start = parseStartDate(fields.startDate);
    if (isNew && !start) {
        prompter.message(kInvalidStartDateMessage, "Enter Record Details", MessageIcon::Exclamation);
        return false;
    }
    record.patientIdentifier = fields.identifier.substr(0, kPatientIdentifierLength);
    record.patientName = fields.name.substr(0, kPatientNameLength);
    record.predictedPef = static_cast<std::int16_t>(*predicted);
    // An existing record may have a date that does not parse; the typed text then goes into the
    // title unchanged, and the start day is left alone.
    const std::string dateText = start ? FormatDate(*start, "/") : fields.startDate;
    record.title = record.patientIdentifier + " : " + dateText + " - " + dateText;
    if (isNew) {
        // For a new record the check above has already returned if there was no start date, so
        // dereferencing it is valid here.
        record.startDay = *DayNumberOf(start->day, start->month, start->year);
    }
    return true;
}

std::optional<PredictedPefResult> PredictedPef(Sex sex, int ageYears, int heightCm) {
    if (ageYears < 1 || ageYears > 120 || heightCm < 100 || heightCm > 250) {
        return std::nullopt;
    }
    const double height = heightCm / 100.0;
    // A man of 40 at 180 cm gets 6.14 * 1.80 - 0.043 * 40 + 0.15 = 9.482 litres per second, which
    // times 60 rounds to 569.
    const double litresPerSecond =
        sex == Sex::Male ? 6.14 * height - 0.043 * ageYears + 0.15 : 5.50 * height - 0.030 * ageYears - 1.11;
    PredictedPefResult result;
    result.litresPerMinute = static_cast<int>(std::lround(litresPerSecond * 60.0));
    const bool heightInRange =
        sex == Sex::Male ? heightCm >= 155 && heightCm <= 195 : heightCm >= 145 && heightCm <= 180;
    // Such a result is still returned, but marked: a man of 75 gets a figure with this flag set,
    // while an age of 121 was refused above.
    result.outsideReferenceRange = ageYears < 18 || ageYears > 70 || !heightInRange;
    return result;
}

}  // namespace vanto::entry
