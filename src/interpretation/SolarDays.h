#pragma once
// Solar days: one day per calendar date, from the date of the record's first
// event to that of its last, for the plots that show no interpretation.

#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"

namespace vanto {

// Empties the list and appends one day per calendar date. Each day starts at
// the first event of its date and ends at the last (markers included), is
// dated with the date and the first event's time of day, and is classed by
// its work markers (rest without); a date without readings is blank. A record
// without events leaves the list unchanged. Moves the record's cursor.
void DivideSolarDays(PefRecord& record, InterpretedDayList& list);

}  // namespace vanto
