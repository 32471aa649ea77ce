#pragma once
// "Convert From...": the meter format, the file, the start date or year the
// file lacks, then the import into the new record, with the load report on
// failure. The windows (format list, date and year dialogs) are handed in,
// so the command runs the same under tests.

#include <functional>
#include <optional>
#include <string>

#include "conversions/MeterImport.h"
#include "platform/Prompter.h"
#include "records/PefRecord.h"

namespace vanto {

struct ConvertFromSteps {
    // The METER_CONVERT dialog; nullopt: cancelled.
    std::function<std::optional<ImportFormat>()> chooseFormat;
    // "Enter Start Date" (passed today); nullopt: cancelled or an invalid date.
    std::function<std::optional<CalendarDate>()> askStartDate;
    // The year of a DSS file's first reading, the suggestion shown first;
    // nullopt: cancelled. Without it the suggestion is taken.
    std::function<std::optional<int>(int suggested)> askYear;
};

// The year a DSS file's first reading most likely has: this year, or last
// year when its day and month have not come yet this year.
int suggestedImportYear(const std::string& path, const CalendarDate& today);

// The file dialog's filters for a format: its own first, then the record
// file dialog's four.
std::vector<FileFilter> importFileFilters(ImportFormat format);

// True when the record was filled from the file. The chosen directory
// becomes `lastDirectory`. Failures show the load-error report ("Opening
// data file"); notes of a spreadsheet import are shown after success.
bool convertFromCommand(PefRecord& record, Prompter& prompter, std::string& lastDirectory,
                        const ConvertFromSteps& steps, const CalendarDate& today);

}  // namespace vanto
