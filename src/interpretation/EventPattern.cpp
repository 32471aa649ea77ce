/*
 * Fills a date range with the wake-up, work and bed markers of a repeating shift. Each date is
 * classed as a work or rest day, which selects the rows to place; a row becomes a grid cell, and
 * its marker goes in only if that cell holds none. Deletion, when asked for, finishes before the
 * first insertion, so it cannot take out markers just added.
 */
#include "interpretation/EventPattern.h"

#include "interpretation/EntryGrid.h"

namespace vanto::entry {

namespace {

bool isDayMarker(EventKind kind) {
    return kind == EventKind::StartOfWork || kind == EventKind::WakeUp || kind == EventKind::Bed ||
           kind == EventKind::EndOfWork;
}

bool cellHasMarker(const PefRecord& record, const CellPlace& place) {
    for (const RecordEvent& event : record.events) {
        if (isMarker(event.kind) && cellOfEvent(event) == std::optional<CellPlace>(place)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isPatternWorkDay(const EventPattern& pattern, DayNumber date) {
    if (pattern.kind == EventPattern::Kind::Weekdays) {
        return pattern.workDays[static_cast<std::size_t>(weekdayOf(date))];
    }
    const int cycle = pattern.daysOn + pattern.daysOff;
    if (cycle <= 0 || pattern.daysOn <= 0) {
        return false;
    }
    // The second modulo keeps the offset within 0 to cycle - 1 for dates before the rotation
    // start: with 4 on and 4 off, the day before it gives -1, then 7, a rest day.
    const long offset = ((date - pattern.rotationStart) % cycle + cycle) % cycle;
    return offset < pattern.daysOn;
}

PatternResult applyEventPattern(PefRecord& record, const EventPattern& pattern, const PatternRange& range) {
    PatternResult result;
    if (range.replace) {
        for (EventRef event = record.events.begin(); event != record.events.end();) {
            const std::optional<DayNumber> date = DayNumberOf(event->time);
            if (isDayMarker(event->kind) && date && *date >= range.first && *date <= range.last) {
                event = DeleteEvent(record, event);
                ++result.removed;
            } else {
                ++event;
            }
        }
    }
    for (DayNumber date = range.first; date <= range.last; ++date) {
        const bool work = isPatternWorkDay(pattern, date);
        DayMarkers markers = work ? pattern.workDay : pattern.restDay;
        // Work rows set for a rest day are dropped here, before one could serve as the first row
        // below.
        if (!work) {
            markers.startOfWork.reset();
            markers.endOfWork.reset();
        }
        const std::optional<int> firstRow = markers.wakeUp ? markers.wakeUp : markers.startOfWork;
        const std::pair<EventKind, std::optional<int>> kinds[] = {
            {EventKind::WakeUp, markers.wakeUp},
            {EventKind::StartOfWork, markers.startOfWork},
            {EventKind::EndOfWork, markers.endOfWork},
            {EventKind::Bed, markers.bed}};
        for (const auto& [kind, row] : kinds) {
            if (!row || *row < 1 || *row > kMidnightRow) {
                continue;
            }
            // With start of work at row 22 and no wake-up, an end at row 6 goes to the next date,
            // which may lie one day past the range.
            const CellPlace place{firstRow && *row < *firstRow ? date + 1 : date, *row};
            // The search includes markers added earlier in this call, so of two pattern rows
            // sharing a cell the first in the order above wins.
            if (cellHasMarker(record, place)) {
                ++result.kept;
                continue;
            }
            RecordEvent marker;
            marker.time = cellMarkerTime(place.date, place.row, kind);
            marker.kind = kind;
            EventPlace at = FindEventPlace(record, record.events.begin(), marker.time);
            InsertEvent(record, at.before, at.after, marker);
            ++result.added;
        }
    }
    return result;
}

}  // namespace vanto::entry
