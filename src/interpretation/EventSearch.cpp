/*
 * Counts readings along the event chain in either direction, and measures the time between two
 * events on a single minute scale.
 */
#include "interpretation/EventSearch.h"

namespace vanto {

namespace {

long minuteStamp(const EventTime& time) {
    // A time without a day number counts as day 0, leaving just its hour and minute.
    const long day = DayNumberOf(time).value_or(0);
    return day * 1440L + time.hour * 60L + time.minute;
}

}  // namespace

std::optional<EventRef> nthReadingForward(PefRecord& record, EventRef from, int n) {
    if (n < 1) {
        return std::nullopt;
    }
    for (EventRef it = from; it != record.events.end(); ++it) {
        // The count drops only on a reading, since the kind is tested first.
        if (isReading(it->kind) && --n == 0) {
            return it;
        }
    }
    return std::nullopt;
}

std::optional<EventRef> nthReadingBackward(PefRecord& record, EventRef from, int n) {
    if (n < 1 || from == record.events.end()) {
        return std::nullopt;
    }
    for (EventRef it = from;; --it) {
        if (isReading(it->kind) && --n == 0) {
            return it;
        }
        // Tested after the event itself, so the first event can still match and the iterator never
        // steps before it.
        if (it == record.events.begin()) {
            return std::nullopt;
        }
    }
}

long minutesBetween(const RecordEvent& earlier, const RecordEvent& later) {
    return minuteStamp(later.time) - minuteStamp(earlier.time);
}

double hoursBetween(const RecordEvent& earlier, const RecordEvent& later) {
    return static_cast<double>(minutesBetween(earlier, later)) / 60.0;
}

}  // namespace vanto
