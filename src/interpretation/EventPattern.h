#pragma once
// Markers from a shift pattern: a diary kept for weeks by someone on a
// regular shift holds the same wake-up, start-of-work, end-of-work and bed
// times day after day, so they can be filled in over a date range at once.

#include <array>
#include <optional>

#include "records/PefRecord.h"

namespace vanto::entry {

// Times as hour rows of the entry grid (1-24; 24 is "Midnight"). A row
// earlier than the day's first marker (its wake-up, else its start of work)
// falls on the next date, as for a night shift.
struct DayMarkers {
    std::optional<int> wakeUp;
    std::optional<int> startOfWork;
    std::optional<int> endOfWork;
    std::optional<int> bed;
};

struct EventPattern {
    enum class Kind { Weekdays, Rotation };
    Kind kind = Kind::Weekdays;
    // Weekdays: the work days, Sunday first.
    std::array<bool, 7> workDays{false, true, true, true, true, true, false};
    // Rotation: `daysOn` work days then `daysOff` rest days, from `rotationStart`.
    int daysOn = 4;
    int daysOff = 4;
    DayNumber rotationStart = 0;
    DayMarkers workDay;  // every marker of a work day
    DayMarkers restDay;  // its wake-up and bed are used
};

struct PatternRange {
    DayNumber first = 0;
    DayNumber last = 0;
    // Replace: the markers (start of work, wake-up, bed, end of work) dated in
    // the range go first. Otherwise a cell that holds a marker keeps it.
    bool replace = false;
};

bool isPatternWorkDay(const EventPattern& pattern, DayNumber date);

struct PatternResult {
    int added = 0;
    int kept = 0;     // pattern markers not added because their cell had one
    int removed = 0;  // replaced markers
};
// Puts the pattern's markers into the record, each at its cell's marker time.
PatternResult applyEventPattern(PefRecord& record, const EventPattern& pattern, const PatternRange& range);

}  // namespace vanto::entry
