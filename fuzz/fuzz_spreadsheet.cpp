// The spreadsheet (CSV) diary reader on arbitrary bytes. Besides not
// crashing: an import that succeeds holds its events in time order without
// exact duplicates, with valid dates and times, and its CSV export reads
// back to the same events.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "FuzzCheck.h"
#include "conversions/SpreadsheetExport.h"
#include "conversions/SpreadsheetImport.h"

namespace {

using namespace vanto;

// std::tie compares field by field from the year down, so a later field counts only when those
// before it are equal. Equal times give true, which lets several events share one second.
bool notAfter(const EventTime& a, const EventTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <=
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vanto::fuzz::check;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SpreadsheetImport imported = readSpreadsheet(text);
    check(imported.faults.size() <= 51);
    // Success requires zero flags and at least one event; a failed import is only held to the
    // limit on its faults.
    check(!imported.ok || (imported.flags == 0 && !imported.events.empty()));
    if (!imported.ok) {
        return 0;
    }
    PefRecord record;
    for (std::size_t i = 0; i < imported.events.size(); ++i) {
        const RecordEvent& event = imported.events[i];
        check(IsValidTime(event.time.hour, event.time.minute, event.time.second));
        check(IsValidDate(event.time.day, event.time.month, event.time.year));
        if (i > 0) {
            const RecordEvent& before = imported.events[i - 1];
            check(notAfter(before.time, event.time));
            // Neighbours may share a time as long as their kind or value differs.
            check(!(before.time == event.time && before.kind == event.kind && before.value == event.value));
        }
        AppendEvent(record, event);
    }
    // The record was filled in import order, and the comparison below goes by index, so export and
    // second import must keep that order as well.
    SpreadsheetImport back = readSpreadsheet(formatEventsCsv(record));
    check(back.ok);
    // This has to come before the loop, which uses one index for both lists.
    check(back.events.size() == imported.events.size());
    for (std::size_t i = 0; i < back.events.size(); ++i) {
        check(back.events[i].time == imported.events[i].time);
        check(back.events[i].kind == imported.events[i].kind);
        check(back.events[i].value == imported.events[i].value);
        // Reproducibility is compared for readings alone; other kinds may come back with different
        // values in these fields.
        if (isReading(back.events[i].kind)) {
            check(back.events[i].reproducibilityFlag == imported.events[i].reproducibilityFlag);
            check(back.events[i].reproducibilityValue == imported.events[i].reproducibilityValue);
        }
    }
    return 0;
}
