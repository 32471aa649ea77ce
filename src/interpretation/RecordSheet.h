#pragma once
// The record sheet: a printout in the layout of the paper diary, one column
// per date and the hours as rows, the readings written in, the markers as
// short strokes at their times, and the rows the patient fills in by hand.

#include "graphics/Canvas.h"
#include "records/PefRecord.h"

namespace vanto::entry {

inline constexpr int kSheetDays = 7;

// The row captions at the left, below the hours.
inline constexpr const char* kSheetCaptions[] = {"Time of",   "Starting work",  "Time of", "Finishing work",
                                                 "Jobs done", "Treatment with", "times"};

// One sheet of `kSheetDays` dates from `firstDate` on a page of `page`
// device units (the whole page; a margin is kept inside it).
void drawRecordSheet(Canvas& canvas, const PefRecord& record, DayNumber firstDate, Size page);

// The first dates of the sheets that cover the record's events (a week
// each, from the first event's date); the given date alone without events.
std::vector<DayNumber> recordSheetWeeks(const PefRecord& record, DayNumber whenEmpty);

}  // namespace vanto::entry
