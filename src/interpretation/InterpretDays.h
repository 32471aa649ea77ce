#pragma once
// Automatic day interpretation: the record's events are cut into waking
// periods (from just after one bed marker or break to the next), each period
// is classed as rest, a shift or blank, and the decision table chooses, from
// the kinds of the previous, current and next period, where each interpreted
// day starts and ends.

#include <functional>
#include <optional>
#include <string>

#include "interpretation/DayType.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretedDay.h"
#include "records/PefRecord.h"

namespace vanto {

// Start rules of the decision table.
enum StartRule : std::uint8_t {
    kStartFromWaking = 1,       // 2nd reading after the wake-up marker (or the carried cut)
    kStartFromStartOfWork = 2,  // 1st or 2nd reading after the start-of-work marker
    kStartAtFirstReading = 3,   // the period's first reading
};
// End rules of the decision table.
enum EndRule : std::uint8_t {
    kEndAtNextWaking = 1,       // 1st reading after the next period's wake-up marker
    kEndAtNextStartOfWork = 2,  // reading before the next start of work (or the ASOW reading)
    kEndAtOwnLastReading = 3,   // the period's own last reading
    kEndTwentyFourHoursOn = 4,  // 24 hours after the start of work; the next day starts there
};

// A working structure of the interpretation: the events of one waking period.
struct WakingPeriod {
    std::optional<EventRef> firstReading;
    std::optional<EventRef> lastReading;
    std::optional<EventRef> wakeUp;       // the last seen in the period
    std::optional<EventRef> startOfWork;  // the last seen
    std::optional<EventRef> endOfWork;    // the last seen
    std::optional<EventRef> bed;          // the bed marker that ended it
    DayType kind = DayType::Blank;
};

// Shift class from a period's start- and end-of-work markers (either may be
// null): start 02-11 h day, 12-18 h afternoon (night when the end falls on
// another date), other hours night; an end marker alone: 12-19 h day, 00-11 h
// night, 20-23 h afternoon; neither: rest.
DayType ShiftClass(const RecordEvent* startOfWork, const RecordEvent* endOfWork);

// 25 x d(previous) + 5 x d(current) + d(next), d = kind - 1 for kinds 2-5 and
// 0 for None and Blank.
int DecisionTableIndex(DayType previous, DayType current, DayType next);

// Receives the interpretation's diagnostic lines (without line end).
using DiagnosticSink = std::function<void(const std::string& line)>;
// Writes each line to standard error.
DiagnosticSink standardErrorDiagnostics();

// Appends one day per interpreted day to the list (the caller empties it
// first). True when at least one waking period went through the decision
// table. A table that is not loaded interprets nothing. Moves the record's
// cursor.
bool InterpretDays(PefRecord& record, InterpretedDayList& list, const DecisionTable& table,
                   const DiagnosticSink& diagnostics = standardErrorDiagnostics());

}  // namespace vanto
