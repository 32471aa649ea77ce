/*
 * Splits a record's events into days by one forward walk along the chain. The outer loop opens a
 * day for the current day number; the inner loop takes events into it until one carries a later
 * date, and leaves the cursor on that event for the next round. The day number rises by one a
 * round, so a date between two others without events of its own still yields a day, blank and
 * without start or end.
 */
#include "interpretation/SolarDays.h"

#include <cstdint>

#include "interpretation/InterpretDays.h"

namespace vanto {

void DivideSolarDays(PefRecord& record, InterpretedDayList& list) {
    EventChain& events = record.events;
    if (events.empty()) {
        return;
    }
    FreeDays(list);
    const EventTime firstTime = events.begin()->time;
    // Dates go by day number, so that no calendar date is skipped or merged
    // with one a month later; events with an earlier (or invalid) date than
    // the current one stay with the current date, so the walk always ends.
    std::optional<DayNumber> current;
    // The first event whose date reads sets the starting date. If none does, current stays empty,
    // the date test below never breaks and the whole record becomes one day.
    for (const RecordEvent& event : events) {
        if ((current = DayNumberOf(event.time))) {
            break;
        }
    }

    EventRef cursor = events.begin();
    bool lastConsumed = false;
    while (!lastConsumed) {
        InterpretedDay day;
        day.dayType = DayType::Off;
        if (current) {
            const CalendarDate date = DateOfDayNumber(*current);
            day.dateTime = EventTime{static_cast<std::int16_t>(date.year),
                                     static_cast<std::int16_t>(date.month),
                                     static_cast<std::int16_t>(date.day),
                                     firstTime.hour,
                                     firstTime.minute,
                                     firstTime.second};
        } else {
            day.dateTime = firstTime;
        }
        int readings = 0;
        const RecordEvent* startOfWork = nullptr;
        const RecordEvent* endOfWork = nullptr;
        while (!lastConsumed) {
            const std::optional<DayNumber> date = DayNumberOf(cursor->time);
            if (current && date && *date > *current) {
                break;
            }
            if (!day.start) {
                day.start = cursor;
            }
            day.end = cursor;
            if (isReading(cursor->kind)) {
                ++readings;
            } else if (cursor->kind == EventKind::StartOfWork) {
                startOfWork = &*cursor;
            } else if (cursor->kind == EventKind::EndOfWork) {
                endOfWork = &*cursor;
            }
            // The cursor stops on the last event instead of stepping to end(), so the position
            // stored in the record afterwards can still be dereferenced.
            if (std::next(cursor) == events.end()) {
                lastConsumed = true;
            } else {
                ++cursor;
            }
        }
        if (current) {
            ++*current;
        }
        if (startOfWork || endOfWork) {
            day.dayType = ShiftClass(startOfWork, endOfWork);
        }
        // Comes after the shift class on purpose: a date with work markers but no readings is
        // blank, not a work day.
        if (readings == 0) {
            day.dayType = DayType::Blank;
        }
        AppendDay(list, day);
    }
    events.cursor = cursor;
}

}  // namespace vanto
