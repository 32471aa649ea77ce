#pragma once
// Hand-made records for the plot tests: events are given as (day from
// Monday 7 March 1994, hour, minute, kind, value).

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../support/TestEvents.h"
#include "graphics/RecordingCanvas.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::test {

inline DayNumber baseDay() {
    return *DayNumberOf(7, 3, 1994);
}

inline EventTime timeAt(int day, int hour, int minute) {
    const CalendarDate date = DateOfDayNumber(baseDay() + day);
    return eventTime(date.year, date.month, date.day, hour, minute);
}

inline void addEvents(PefRecord& record, std::initializer_list<DayEvent> events) {
    appendEvents(record, events, timeAt);
}

// A day summary of the given type and figures, dated `day` days after the base.
inline DaySummary summary(int day, DayType type, int max, int min, int mean, int count) {
    DaySummary s;
    s.max = max;
    s.min = min;
    s.mean = mean;
    s.count = count;
    s.dayType = type;
    s.span = timeAt(day, 8, 0);
    return s;
}

inline std::vector<const DrawEntry*> entriesWhere(const RecordingCanvas& canvas, DrawKind kind,
                                                  const std::function<bool(const DrawEntry&)>& keep) {
    std::vector<const DrawEntry*> found;
    for (const DrawEntry* entry : canvas.entriesOfKind(kind)) {
        if (keep(*entry)) {
            found.push_back(entry);
        }
    }
    return found;
}

}  // namespace vanto::test
