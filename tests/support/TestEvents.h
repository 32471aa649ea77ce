#pragma once
// Events of hand-made records. Tests write an event as (day, hour, minute,
// kind, value); what the day counts from is each test's own choice.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "records/PefRecord.h"
#include "records/RecordFile.h"

namespace vanto::test {

inline constexpr EventKind R = EventKind::Reading;
inline constexpr EventKind Wake = EventKind::WakeUp;
inline constexpr EventKind Bed = EventKind::Bed;
inline constexpr EventKind Start = EventKind::StartOfWork;
inline constexpr EventKind End = EventKind::EndOfWork;

struct DayEvent {
    int day;
    int hour;
    int minute;
    EventKind kind;
    int value = 0;
};

inline EventTime eventTime(int year, int month, int day, int hour, int minute) {
    EventTime time;
    time.year = static_cast<std::int16_t>(year);
    time.month = static_cast<std::int16_t>(month);
    time.day = static_cast<std::int16_t>(day);
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    return time;
}

inline RecordEvent recordEvent(const EventTime& time, EventKind kind, int value = 0) {
    RecordEvent event;
    event.time = time;
    event.kind = kind;
    event.value = static_cast<std::int16_t>(value);
    return event;
}

// Appends the events, each dated by timeOf(day, hour, minute), and brings
// the record's statistics up to date.
template <typename TimeOf>
void appendEvents(PefRecord& record, std::initializer_list<DayEvent> events, TimeOf timeOf) {
    for (const DayEvent& e : events) {
        AppendEvent(record, recordEvent(timeOf(e.day, e.hour, e.minute), e.kind, e.value));
    }
    RecomputeStatistics(record);
}

// The record's events as its file holds them, one line each.
inline std::vector<std::string> eventLines(const PefRecord& record) {
    std::vector<std::string> lines;
    for (const RecordEvent& event : record.events) {
        lines.push_back(FormatEventLine(event));
    }
    return lines;
}

}  // namespace vanto::test
