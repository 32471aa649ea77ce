#include "interpretation/EventSearch.h"

namespace vanto {

namespace {

long minuteStamp(const EventTime& time) {
    const long day = DayNumberOf(time).value_or(0);
    return day * 1440L + time.hour * 60L + time.minute;
}

}  // namespace

std::optional<EventRef> NthReadingForward(PefRecord& record, EventRef from, int n) {
    if (n < 1) {
        return std::nullopt;
    }
    for (EventRef it = from; it != record.events.end(); ++it) {
        if (IsReading(it->kind) && --n == 0) {
            return it;
        }
    }
    return std::nullopt;
}

std::optional<EventRef> NthReadingBackward(PefRecord& record, EventRef from, int n) {
    if (n < 1 || from == record.events.end()) {
        return std::nullopt;
    }
    for (EventRef it = from;; --it) {
        if (IsReading(it->kind) && --n == 0) {
            return it;
        }
        if (it == record.events.begin()) {
            return std::nullopt;
        }
    }
}

long MinutesBetween(const RecordEvent& earlier, const RecordEvent& later) {
    return minuteStamp(later.time) - minuteStamp(earlier.time);
}

double HoursBetween(const RecordEvent& earlier, const RecordEvent& later) {
    return static_cast<double>(MinutesBetween(earlier, later)) / 60.0;
}

}  // namespace vanto
