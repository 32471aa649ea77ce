// The .DID reader on arbitrary bytes against a small record: never crashes,
// every day refers to events of that record, the result says whether days
// were read, and the days written back read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "interpretation/InterpretedDayStore.h"

namespace {

using namespace vanto;
using vanto::fuzz::check;

// Built on the first call and then shared by every input, so the events keep their addresses from
// run to run. It holds three days of nine events, 27 in all, and several of them are readings that
// a day can start or end at.
PefRecord& record() {
    static PefRecord made = [] {
        PefRecord r;
        const EventKind kinds[] = {EventKind::WakeUp,  EventKind::Reading,       EventKind::StartOfWork,
                                   EventKind::Reading, EventKind::Reading,       EventKind::EndOfWork,
                                   EventKind::Reading, EventKind::ReliefInhaler, EventKind::Bed};
        for (int day = 1; day <= 3; ++day) {
            int hour = 6;
            for (EventKind kind : kinds) {
                RecordEvent event;
                event.time =
                    EventTime{1994, 3, static_cast<std::int16_t>(day), static_cast<std::int16_t>(hour), 0, 0};
                event.kind = kind;
                event.value = 450;
                AppendEvent(r, event);
                // Nine events two hours apart run from 6 to 22, so each day's events stay in time
                // order and within their own date.
                hour += 2;
            }
        }
        return r;
    }();
    return made;
}

// An absent event gives the largest size_t, which no index into the record reaches, so two absent
// events compare equal and an absent one never matches a present one.
std::size_t indexOf(const std::optional<EventRef>& event) {
    return event ? EventIndexOf(record(), *event) : static_cast<std::size_t>(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PefRecord& r = record();
    // Addresses rather than values, because the readings of a day differ only in their hour and a
    // reference must lead to the record's own event, not to an equal copy.
    std::vector<const RecordEvent*> events;
    for (const RecordEvent& event : r.events) {
        events.push_back(&event);
    }
    InterpretedDayList days;
    const int result = parseDays(text, r, days);
    check(result == kLoadDaysRead || result == kLoadDaysFailed);
    // Fails both ways: a success that leaves no days, and a failure that leaves some behind.
    check((result == kLoadDaysRead) == !days.empty());
    for (const InterpretedDay& day : days) {
        for (const std::optional<EventRef>& event : {day.start, day.end}) {
            if (event) {
                const std::size_t index = EventIndexOf(r, *event);
                // The bound is tested first, so an index past the end stops the run here instead
                // of reading beyond the vector.
                check(index < events.size() && events[index] == &**event);
            }
        }
        check(static_cast<int>(day.dayType) <= 5);
    }
    InterpretedDayList again;
    if (!days.empty()) {
        check(parseDays(formatDays(days, r), r, again) == kLoadDaysRead);
        check(again.size() == days.size());
        // Only a is tested against its end; b is safe to advance because the sizes were found
        // equal just before.
        for (auto a = days.begin(), b = again.begin(); a != days.end(); ++a, ++b) {
            check(a->dayType == b->dayType);
            check(a->firstReadingAsow == b->firstReadingAsow);
            // For a blank day only the type and firstReadingAsow must survive the round trip; its
            // start and end are not compared.
            if (a->dayType != DayType::Blank) {
                check(indexOf(a->start) == indexOf(b->start));
                check(indexOf(a->end) == indexOf(b->end));
            }
        }
    }
    return 0;
}
