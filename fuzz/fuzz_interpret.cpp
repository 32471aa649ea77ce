// Valid record files through the marker check, the interpretation and the
// solar division, with the delivered table's rules; an input that starts with
// the byte 0xFF has its next 125 bytes choose the table instead (start and
// end rules 0-5, so unknown rules are fed too). Besides not crashing or
// hanging: every day refers only to events of the record, interpreted days
// start and end at readings and never end before they start, and the days
// survive writing and reading their .DID layout.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDayStore.h"
#include "interpretation/MarkerCheck.h"
#include "interpretation/SolarDays.h"
#include "records/GenericReader.h"

namespace {

using namespace vanto;
using vanto::fuzz::check;

// The rules of data/decision.dtf (tools/make_decision_table.py).
DecisionTable deliveredRules() {
    std::array<DecisionEntry, kDecisionEntryCount> entries{};
    for (int i = 0; i < kDecisionEntryCount; ++i) {
        const int previous = i / 25, current = i / 5 % 5, next = i % 5;
        std::uint8_t start = previous == 0 ? 3 : current == 1 ? 1 : 2;
        std::uint8_t end = next == 0 ? 3 : next == 1 ? (current == 3 ? 4 : 1) : 2;
        entries[static_cast<std::size_t>(i)] = current == 0 ? DecisionEntry{3, 3} : DecisionEntry{start, end};
    }
    return DecisionTable::fromEntries(entries);
}

void checkDays(PefRecord& record, const InterpretedDayList& days, bool interpreted) {
    std::set<const RecordEvent*> events;
    for (const RecordEvent& event : record.events) {
        events.insert(&event);
    }
    for (const InterpretedDay& day : days) {
        for (const std::optional<EventRef>& event : {day.start, day.end, day.substituteWakingReading}) {
            if (event) {
                check(events.count(&**event) == 1);
                check(!interpreted || isReading((*event)->kind));
            }
        }
        if (interpreted) {
            check(day.dayType != DayType::None);
            if (day.start && day.end) {
                check(EventIndexOf(record, *day.start) <= EventIndexOf(record, *day.end));
            }
        }
    }
    InterpretedDayList again;
    if (!days.empty()) {
        check(parseDays(formatDays(days, record), record, again) == kLoadDaysRead);
        check(again.size() == days.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecisionTable table = deliveredRules();
    if (size > kDecisionEntryCount && data[0] == 0xFF) {
        std::array<DecisionEntry, kDecisionEntryCount> entries{};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint8_t byte = data[1 + i];
            entries[i] = {static_cast<std::uint8_t>(byte % 6), static_cast<std::uint8_t>(byte / 6 % 6)};
        }
        table = DecisionTable::fromEntries(entries);
        data += 1 + kDecisionEntryCount;
        size -= 1 + kDecisionEntryCount;
    }
    ReaderState state;
    const ReadOutcome outcome = readGenericContents(
        std::string_view(reinterpret_cast<const char*>(data), size), ReaderFormat::RecordFile, state);
    if (!outcome.ok || outcome.events.empty()) {
        return 0;
    }
    // Every calendar date becomes a day: keep records to ten years so that
    // one input does not spend seconds on blank days.
    const DayNumber first = DayNumberOf(outcome.events.front().time).value_or(0);
    const DayNumber last = DayNumberOf(outcome.events.back().time).value_or(0);
    if (last - first > 3660) {
        return 0;
    }
    PefRecord record;
    for (const RecordEvent& event : outcome.events) {
        AppendEvent(record, event);
    }

    CheckMarkerSequence(record);
    for (const RecordEvent& event : record.events) {
        check(event.mark == 0 || (event.mark == -1 && isMarker(event.kind)));
    }
    InterpretedDayList days;
    InterpretDays(record, days, table, [](const std::string&) {});
    checkDays(record, days, true);

    InterpretedDayList solar;
    DivideSolarDays(record, solar);
    check(solar.size() == static_cast<std::size_t>(last - first + 1));
    checkDays(record, solar, false);
    return 0;
}
