#pragma once
// PEF diaries kept in a spreadsheet or exported by a phone or health app, as
// CSV: a header row names the columns (date, time, PEF and the optional
// event columns wake, bed, work start, work end, reliever), or one ISO 8601
// date-time column stands for date and time. The reproducibility columns of
// the events export ("reproducibility flag", "reproducibility") give the
// readings theirs. Other columns are ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto {

struct SpreadsheetImport {
    bool ok = false;                  // a header, at least one event and no fault
    unsigned flags = 0;               // load flags: 16 header, 2 time, 4 date, 8 other cells
    std::vector<RecordEvent> events;  // in time order, exact duplicates dropped
    // One line per fault naming its line and column ("Line 4, column 2: ...").
    std::vector<std::string> faults;
    // What was done to the rows: duplicates dropped, rows sorted.
    std::vector<std::string> notes;
    int duplicatesDropped = 0;
    explicit operator bool() const { return ok; }
};

SpreadsheetImport readSpreadsheet(std::string_view contents);

// Cell forms, also for tests: "dd/mm/yyyy" (or with "." or "-") and
// "yyyy-mm-dd", a real calendar date.
std::optional<CalendarDate> parseSpreadsheetDate(std::string_view text);
// "hh:mm" or "hh:mm:ss" (fractions of seconds dropped), an optional AM/PM
// and an optional zone ("Z", "+01:00", "-0500"), which is ignored: the clock
// time as written is the reading's time.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::optional<ClockTime> parseSpreadsheetTime(std::string_view text);

}  // namespace vanto
