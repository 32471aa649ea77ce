#pragma once
// Searches over a record's events used by the interpretation, the day editor
// and the plot: the n-th reading forward or backward from an event, and the
// time between two events.

#include <optional>

#include "records/PefRecord.h"

namespace vanto {

// Counts PEF readings starting with `from` itself, following the chain
// forward; the reading on which the count reaches n (n >= 1), or none.
std::optional<EventRef> nthReadingForward(PefRecord& record, EventRef from, int n);
// The same following the chain backward.
std::optional<EventRef> nthReadingBackward(PefRecord& record, EventRef from, int n);

// Whole minutes from `earlier` to `later` by day number, hour and minute
// (seconds ignored); negative when `later` is the earlier one.
long minutesBetween(const RecordEvent& earlier, const RecordEvent& later);
// The same in hours.
double hoursBetween(const RecordEvent& earlier, const RecordEvent& later);

}  // namespace vanto
