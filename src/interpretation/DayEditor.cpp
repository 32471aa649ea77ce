/*
 * Edits interpreted days against a record's events and draws them as a week of seven columns by 24
 * hour rows. A day's start and end are references to events in the record, so moving a boundary
 * means stepping to a neighbouring reading, and the day's own date is then derived again from the
 * boundary that dates it. The view code turns those same references into dates and rows;
 * handleRect supplies the positions of the selected day's handles for drawing, and moveByHandle
 * turns a handle and the half chosen into a boundary move.
 */
#include "interpretation/DayEditor.h"

#include <algorithm>

#include "interpretation/EventSearch.h"
#include "records/DateText.h"

namespace vanto::entry {

namespace {

// The reading next to `from` in that direction, `from` itself not counted.
std::optional<EventRef> neighbouringReading(PefRecord& record, EventRef from, bool later) {
    if (later) {
        return nthReadingForward(record, std::next(from), 1);
    }
    // Stepping back from the first event would be undefined, so it is answered here. Going forward
    // needs no such check, as std::next may yield the end position.
    if (from == record.events.begin()) {
        return std::nullopt;
    }
    return nthReadingBackward(record, std::prev(from), 1);
}

std::optional<DayNumber> dateOf(const std::optional<EventRef>& event) {
    return event ? DayNumberOf((*event)->time) : std::nullopt;
}

// The view is half open: with viewStart 100 it holds dates 100 to 106. A missing date is never in
// view.
bool inView(const std::optional<DayNumber>& date, DayNumber viewStart) {
    return date && *date >= viewStart && *date < viewStart + 7;
}

int columnX(DayNumber date, DayNumber viewStart) {
    return kViewLeft + static_cast<int>(date - viewStart) * kViewColumnWidth;
}

// Rows count from 1, so rowTop(row + 1) is the bottom edge of a row and rowTop(25) the bottom of
// the grid.
int rowTop(int row) {
    return kViewTop + (row - 1) * kViewRowHeight;
}

}  // namespace

// A night is dated by its end, every other type by its start. If that boundary is missing the old
// dateTime stays.
void redateDay(InterpretedDay& day) {
    const std::optional<EventRef>& dating = day.dayType == DayType::Night ? day.end : day.start;
    if (dating) {
        day.dateTime = (*dating)->time;
    }
}

// Moves one boundary to the next reading in the given direction. On false the day is unchanged:
// the boundary is missing, no reading lies that way, or the move would cross the other boundary.
bool MoveBoundary(PefRecord& record, InterpretedDay& day, Boundary boundary, Direction direction) {
    std::optional<EventRef>& moving = boundary == Boundary::Start ? day.start : day.end;
    if (!moving) {
        return false;
    }
    // Outward is later for the end and earlier for the start; inward is the reverse. Start with
    // Inward compares false to false, which gives later.
    const bool later = (boundary == Boundary::End) == (direction == Direction::Outward);
    std::optional<EventRef> target = neighbouringReading(record, *moving, later);
    if (!target) {
        return false;
    }
    // A day whose start lay after its end would count no readings at all.
    const std::optional<EventRef>& other = boundary == Boundary::Start ? day.end : day.start;
    if (other) {
        const std::size_t to = EventIndexOf(record, *target);
        const std::size_t fixed = EventIndexOf(record, *other);
        // Equal positions pass, so a day can shrink to a single reading.
        if ((boundary == Boundary::Start && to > fixed) || (boundary == Boundary::End && to < fixed)) {
            return false;
        }
    }
    moving = target;
    redateDay(day);
    return true;
}

// The upper half moves a boundary earlier and the lower half later. When both boundaries stand on
// the same reading, an inward move would cross the other one and be refused, so either half moves
// outward.
bool moveByHandle(PefRecord& record, InterpretedDay& day, Boundary handle, bool upperHalf) {
    const bool single = day.start && day.end && *day.start == *day.end;
    if (handle == Boundary::Start) {
        return MoveBoundary(record, day, Boundary::Start,
                            upperHalf || single ? Direction::Outward : Direction::Inward);
    }
    return MoveBoundary(record, day, Boundary::End,
                        !upperHalf || single ? Direction::Outward : Direction::Inward);
}

// The new day starts and ends on one reading: the one before the selected day's start, or the
// record's first reading when there is no selection or it has no start. It goes into the list just
// before the selected day, or at the front without one.
InsertOutcome InsertDay(PefRecord& record, InterpretedDayList& list, std::optional<DayRef> selected) {
    InsertOutcome outcome;
    std::optional<EventRef> reading;
    if (selected && (*selected)->start) {
        reading = neighbouringReading(record, *(*selected)->start, false);
        if (!reading) {
            reading = (*selected)->start;  // the record's first reading: the new day stands on it
        }
    } else {
        if (record.events.empty()) {
            outcome.result = InsertResult::NoEvents;
            return outcome;
        }
        reading = nthReadingForward(record, record.events.begin(), 1);
        if (!reading) {
            outcome.result = InsertResult::NoReadings;
            return outcome;
        }
    }
    InterpretedDay day;
    day.start = reading;
    day.end = reading;
    day.dayType = DayType::Off;
    day.dateTime = (*reading)->time;
    outcome.day = list.days.insert(selected ? *selected : list.days.begin(), day);
    return outcome;
}

// Returns the day after the erased one, or the list's end if it was the last; the reference passed
// in is no longer valid.
DayRef DeleteDay(InterpretedDayList& list, DayRef day) {
    return list.days.erase(day);
}

std::vector<DayRef> daysInView(InterpretedDayList& list, DayNumber viewStart) {
    std::vector<DayRef> shown;
    for (DayRef day = list.begin(); day != list.end(); ++day) {
        // Either boundary is enough, so a day reaching over the edge of the view is included,
        // while a day with neither boundary is left out.
        if (inView(dateOf(day->start), viewStart) || inView(dateOf(day->end), viewStart)) {
            shown.push_back(day);
        }
    }
    return shown;
}

// Walks the events from start to end, both included, and counts only readings. A blank day or one
// lacking a boundary keeps the default figures.
DayFigures countDay(const PefRecord& record, const InterpretedDay& day) {
    DayFigures figures;
    if (day.dayType == DayType::Blank || !day.start || !day.end) {
        return figures;
    }
    long sum = 0;
    figures.minimum = 0;
    for (ConstEventRef event = *day.start; event != record.events.end(); ++event) {
        if (isReading(event->kind)) {
            figures.maximum =
                figures.count == 0 ? event->value : std::max<int>(figures.maximum, event->value);
            figures.minimum =
                figures.count == 0 ? event->value : std::min<int>(figures.minimum, event->value);
            sum += event->value;
            ++figures.count;
        }
        // Tested after counting, so the end reading is part of the figures.
        if (event == ConstEventRef(*day.end)) {
            break;
        }
    }
    if (figures.count > 0) {
        // To the nearest, a half to the even neighbour (readings are positive).
        const long quotient = sum / figures.count;
        const long twiceRemainder = 2 * (sum % figures.count);
        // Sum 5 over 2 readings is a tie with quotient 2, which is even and stays 2; sum 7 over 2
        // has quotient 3, which is odd and becomes 4.
        const bool up =
            twiceRemainder > figures.count || (twiceRemainder == figures.count && quotient % 2 == 1);
        figures.mean = static_cast<int>(up ? quotient + 1 : quotient);
    }
    return figures;
}

std::string readingText(const std::optional<EventRef>& reading) {
    if (!reading) {
        return "N/A";
    }
    const EventTime& time = (*reading)->time;
    return FormatLongDate(time.day, time.month, time.year) + " " + FormatClock(time.hour, time.minute);
}

// Uses the hour as the row, except that 23:30 onwards goes to row 24 and hour 0 is raised to row
// 1. So 23:29 is in row 23 and 00:10 in row 1.
int viewRowOf(const EventTime& time) {
    if (time.hour == 23 && time.minute >= 30) {
        return 24;
    }
    return std::clamp<int>(time.hour, 1, 24);
}

std::optional<Rect> handleRect(const InterpretedDay& day, Boundary handle, DayNumber viewStart) {
    const std::optional<EventRef>& reading = handle == Boundary::Start ? day.start : day.end;
    const std::optional<DayNumber> date = dateOf(reading);
    if (!inView(date, viewStart)) {
        return std::nullopt;
    }
    const int row = viewRowOf((*reading)->time);
    const int x = columnX(*date, viewStart) + kViewDayWidth / 2 - kHandleSize / 2;
    // The start handle is centred on the top edge of its row and the end handle on the bottom
    // edge, so the two stay a row apart even on a single reading.
    const int y =
        handle == Boundary::Start ? rowTop(row) - kHandleSize / 2 : rowTop(row + 1) - kHandleSize / 2;
    return Rect{x, y, x + kHandleSize, y + kHandleSize};
}

void drawInterpretationView(Canvas& canvas, InterpretedDayList& list, DayNumber viewStart,
                            std::optional<DayRef> selected) {
    canvas.setTextColour(Colour::black());
    for (int row = 1; row <= 24; ++row) {
        canvas.text({kViewHourLabelX, rowTop(row) + 3}, HourLabel(row));
        canvas.setPen(Pen{PenStyle::Dot, 0, Colour::rgb(192, 192, 192)});
        canvas.moveTo({kViewLeft, rowTop(row)});
        canvas.lineTo({kViewLeft + 7 * kViewColumnWidth, rowTop(row)});
    }
    for (int column = 0; column < 7; ++column) {
        const CalendarDate date = DateOfDayNumber(viewStart + column);
        canvas.text({kViewLeft + column * kViewColumnWidth, kViewTop - 20},
                    FormatDayMonth(date.day, date.month, date.year));
    }

    canvas.setBrush(Brush::none());
    int drawn = 0;
    for (DayRef day : daysInView(list, viewStart)) {
        const bool isSelected = selected && *selected == day;
        if (isSelected) {
            canvas.setPen(Pen{PenStyle::Dash, 4, Colour::black()});
        } else if (drawn % 2 == 0) {
            canvas.setPen(Pen{PenStyle::Solid, 2, Colour::rgb(255, 0, 0)});
        } else {
            canvas.setPen(Pen{PenStyle::Dot, 1, Colour::rgb(0, 0, 255)});
        }
        // The selected day is counted too, so changing the selection does not alter the colours of
        // the other days.
        ++drawn;
        // Each listed day has at least one boundary. A missing one borrows the other's date and
        // row, so such a day is drawn as one row on one date.
        const DayNumber startDate = *dateOf(day->start ? day->start : day->end);
        const DayNumber endDate = *dateOf(day->end ? day->end : day->start);
        const int startRow = viewRowOf((day->start ? *day->start : *day->end)->time);
        const int endRow = viewRowOf((day->end ? *day->end : *day->start)->time);
        // One part per date the day covers: from its start hour (or the
        // top of the column) down to its end hour (or the bottom).
        for (DayNumber date = std::max(startDate, viewStart); date <= endDate && date < viewStart + 7;
             ++date) {
            const int top = rowTop(date == startDate ? startRow : 1);
            const int bottom = rowTop((date == endDate ? endRow : 24) + 1);
            const int x = columnX(date, viewStart);
            canvas.rectangle({x, top, x + kViewDayWidth, bottom});
        }
        if (isSelected) {
            canvas.setPen(Pen::solid(Colour::black()));
            canvas.setBrush(Brush::solid(Colour::white()));
            for (Boundary handle : {Boundary::Start, Boundary::End}) {
                if (std::optional<Rect> box = handleRect(*day, handle, viewStart)) {
                    canvas.rectangle(*box);
                }
            }
            // Back to no fill, or the boxes of later days would paint over the grid and the days
            // already drawn.
            canvas.setBrush(Brush::none());
        }
    }
}

}  // namespace vanto::entry
