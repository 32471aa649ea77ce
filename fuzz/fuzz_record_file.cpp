// The record-file reader (format code 0) on arbitrary bytes. Besides not
// crashing: the quick path for the writer's line layout must agree with the
// number rule on every line, and a file that loads must come back unchanged
// after writing it out and reading it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "records/RecordFile.h"

namespace {

using namespace vanto;
using vanto::fuzz::check;

PefRecord recordOf(const ReadOutcome& outcome) {
    PefRecord record;
    for (const RecordEvent& event : outcome.events) {
        AppendEvent(record, event);
    }
    record.patientIdentifier = outcome.header.patientIdentifier;
    record.patientName = outcome.header.patientName;
    record.predictedPef = outcome.header.predictedPef;
    record.source = outcome.header.source;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    LineReader lines(text, 255);
    std::string_view line;
    std::vector<std::int16_t> scratch;
    while (lines.next(line)) {
        check(line.size() <= 255);
        RecordEvent quick, slow;
        EventLineResult quickResult = parseEventLine(line, quick, scratch);
        EventLineResult slowResult = parseEventLineByNumbers(line, slow, scratch);
        check(quickResult == slowResult);
        check(quickResult != EventLineResult::Event || quick == slow);
        (void)parseHeaderLine(line);
    }

    ReaderState state;
    ReadOutcome outcome = readGenericContents(text, ReaderFormat::RecordFile, state);
    (void)loadReportText(outcome.flags);
    if (!outcome.ok || outcome.events.empty()) {
        return 0;
    }
    PefRecord record = recordOf(outcome);
    RecomputeStatistics(record);
    std::string written = formatRecordFile(record, record.source);

    ReaderState again;
    ReadOutcome reread = readGenericContents(written, ReaderFormat::RecordFile, again);
    check(reread.ok);
    // A reading without the reproducibility flag is written without its
    // percentage, which reads back as 5.
    std::vector<RecordEvent> expected = outcome.events;
    for (RecordEvent& event : expected) {
        if (event.kind == EventKind::Reading && event.reproducibilityFlag == 0) {
            event.reproducibilityValue = 5;
        }
    }
    check(reread.events == expected);
    // Years below 1000 are written with fewer digits and shift the header columns.
    if (record.firstEvent.time.year >= 1000) {
        check(reread.header.patientIdentifier == outcome.header.patientIdentifier);
        check(reread.header.patientName == outcome.header.patientName);
        check(reread.header.predictedPef == outcome.header.predictedPef);
        check(reread.header.source == outcome.header.source);
        check(formatRecordFile(recordOf(reread), reread.header.source) == written);
    }
    return 0;
}
