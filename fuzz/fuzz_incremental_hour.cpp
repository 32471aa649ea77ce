// The incremental-hour reader on arbitrary bytes. A file that loads is
// written out again from its readings and must read back to the same
// readings: the writer and the reader agree on every hour count.
#include <string>

#include "MeterFuzz.h"
#include "conversions/IncrementalHour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    ReadOutcome outcome = fuzz::fuzzMeterFormat(data, size, ReaderFormat::IncrementalHour);
    if (!outcome.ok || outcome.events.empty()) {
        return 0;
    }
    PefRecord record;
    // The hours count from the first reading's day, so the start date moves there.
    for (const RecordEvent& event : outcome.events) {
        AppendEvent(record, event);
    }
    const std::string written = formatIncrementalHourFile(record);
    ReaderState state;
    state.startDate = DateOf(outcome.events.front().time);
    ReadOutcome reread = readGenericContents(written, ReaderFormat::IncrementalHour, state);
    fuzz::check(reread.ok);
    fuzz::check(reread.events == outcome.events);
    return 0;
}
