#pragma once
// Small hand-made records and day lists for the summary tests: events are
// written as (day of October 1993, hour, minute, kind, value) and days refer
// to events by their 0-based position.

#include <initializer_list>
#include <optional>
#include <vector>

#include "../support/TestEvents.h"
#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"
#include "summaries/DaySummary.h"

namespace vanto::test {

inline EventTime at(int day, int hour, int minute, int month = 10, int year = 1993) {
    return eventTime(year, month, day, hour, minute);
}

inline void addEvents(PefRecord& record, std::initializer_list<DayEvent> events) {
    appendEvents(record, events, [](int day, int hour, int minute) { return at(day, hour, minute); });
}

// Readings only, one a minute from 08:00 of 1 October.
inline void addReadings(PefRecord& record, const std::vector<int>& values) {
    int minute = 0;
    for (int value : values) {
        AppendEvent(record, recordEvent(at(1, 8 + minute / 60, minute % 60), EventKind::Reading, value));
        ++minute;
    }
    RecomputeStatistics(record);
}

inline EventRef eventAt(PefRecord& record, int position) {
    auto it = record.events.begin();
    std::advance(it, position);
    return it;
}

// A day from event `first` to event `last` (-1: none).
inline InterpretedDay day(PefRecord& record, int first, int last, DayType type, bool asow = false) {
    InterpretedDay day;
    if (first >= 0) {
        day.start = eventAt(record, first);
        day.dateTime = day.start.value()->time;
    }
    if (last >= 0) {
        day.end = eventAt(record, last);
    }
    day.dayType = type;
    day.firstReadingAsow = asow ? 1 : 0;
    return day;
}

inline InterpretedDayList dayList(std::initializer_list<InterpretedDay> days) {
    InterpretedDayList list;
    for (const InterpretedDay& d : days) {
        list.days.push_back(d);
    }
    return list;
}

}  // namespace vanto::test
