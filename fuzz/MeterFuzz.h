#pragma once
// What every meter format's fuzz target checks besides not crashing: an
// import succeeds only without flags, and every reading it keeps has a valid
// date and time.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "conversions/MeterFormats.h"
#include "records/EventTime.h"
#include "records/GenericReader.h"
#include "records/RecordFile.h"

namespace vanto::fuzz {

inline ReadOutcome fuzzMeterFormat(const std::uint8_t* data, std::size_t size, ReaderFormat format) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    registerConversionFormats();
    ReaderState state;
    state.today = CalendarDate{10, 1, 2027};
    state.startDate = CalendarDate{28, 12, 2026};
    ReadOutcome outcome = readGenericContents(text, format, state);
    check(!outcome.ok || outcome.flags == 0);
    for (const RecordEvent& event : outcome.events) {
        check(IsValidTime(event.time.hour, event.time.minute, event.time.second));
        check(IsValidDate(event.time.day, event.time.month, event.time.year));
    }
    (void)loadReportText(outcome.flags);
    return outcome;
}

}  // namespace vanto::fuzz
