#pragma once
// Hand-made records for the plot tests: events are given as (day from
// Monday 7 March 1994, hour, minute, kind, value).

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/RecordingCanvas.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::test {

struct At {
    int day;
    int hour;
    int minute;
    EventKind kind;
    int value = 0;
};

inline constexpr EventKind R = EventKind::Reading;
inline constexpr EventKind Wake = EventKind::WakeUp;
inline constexpr EventKind Bed = EventKind::Bed;
inline constexpr EventKind Start = EventKind::StartOfWork;
inline constexpr EventKind End = EventKind::EndOfWork;

inline DayNumber baseDay() {
    return *DayNumberOf(7, 3, 1994);
}

inline EventTime timeAt(int day, int hour, int minute) {
    const CalendarDate date = DateOfDayNumber(baseDay() + day);
    EventTime time;
    time.year = static_cast<std::int16_t>(date.year);
    time.month = static_cast<std::int16_t>(date.month);
    time.day = static_cast<std::int16_t>(date.day);
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    return time;
}

inline void addEvents(PefRecord& record, std::initializer_list<At> events) {
    for (const At& e : events) {
        RecordEvent event;
        event.time = timeAt(e.day, e.hour, e.minute);
        event.kind = e.kind;
        event.value = static_cast<std::int16_t>(e.value);
        AppendEvent(record, event);
    }
    RecomputeStatistics(record);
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
