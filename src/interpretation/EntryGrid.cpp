/*
 * Maps hand-typed diary cells to timed events of a record and back. open() moves the events onto
 * the cell times, then reload() fills the visible cells with references to them. Typing changes
 * just the cells, until commit() compares each one with its stored events and inserts, changes or
 * deletes. Moving the week or the rows refills the cells from the record, so anything not yet
 * committed is lost. The grid holds the record by reference, so the record must outlive it. The
 * autosave functions at the end write the record to a file and restore it.
 */
#include "interpretation/EntryGrid.h"

#include <algorithm>
#include <cassert>

#include "interpretation/MarkerCheck.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "records/DateText.h"
#include "records/RecordFile.h"

namespace vanto::entry {

namespace {

EventTime timeOn(DayNumber date, int hour, int minute) {
    const CalendarDate day = DateOfDayNumber(date);
    EventTime time;
    time.year = static_cast<std::int16_t>(day.year);
    time.month = static_cast<std::int16_t>(day.month);
    time.day = static_cast<std::int16_t>(day.day);
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    return time;
}

bool isEveningMarker(EventKind kind) {
    return kind == EventKind::Bed || kind == EventKind::EndOfWork;
}

// Bed also answers for None and Remove, so the caller has to sort those out first, as markerKey()
// does.
EventKind markerKindOf(MarkerKey key) {
    switch (key) {
        case MarkerKey::WakeUp:
            return EventKind::WakeUp;
        case MarkerKey::StartOfWork:
            return EventKind::StartOfWork;
        case MarkerKey::EndOfWork:
            return EventKind::EndOfWork;
        default:
            return EventKind::Bed;
    }
}

}  // namespace

bool isMorningMarker(EventKind kind) {
    return kind == EventKind::WakeUp || kind == EventKind::StartOfWork || kind == EventKind::ReliefInhaler;
}

// Midnight is kept at 23:58 instead of 00:00, so the reading stays on its own date with a free
// minute on both sides for markers.
EventTime cellReadingTime(DayNumber date, int row) {
    return row == kMidnightRow ? timeOn(date, 23, 58) : timeOn(date, row, 0);
}

// For row 7 a wake-up goes to 06:59 and a bed to 07:01, around the 07:00 reading. The kind picks
// the side, so a marker that changes its kind may need another time.
EventTime cellMarkerTime(DayNumber date, int row, EventKind kind) {
    if (isMorningMarker(kind)) {
        return row == kMidnightRow ? timeOn(date, 23, 57) : timeOn(date, row - 1, 59);
    }
    return row == kMidnightRow ? timeOn(date, 23, 59) : timeOn(date, row, 1);
}

// Works back from a time to its cell: a wake-up at 06:59, a reading at 07:00 and a bed at 07:01
// all give row 7. A reading at 07:20 has no cell.
std::optional<CellPlace> cellOfEvent(const RecordEvent& event) {
    const std::optional<DayNumber> date = DayNumberOf(event.time);
    if (!date) {
        return std::nullopt;
    }
    const int hour = event.time.hour;
    const int minute = event.time.minute;
    if (hour < 0 || hour > 23) {
        return std::nullopt;
    }
    if (event.kind == EventKind::Reading) {
        if (hour == 23 && minute == 58) {
            return CellPlace{*date, kMidnightRow};
        }
        if (minute == 0 && hour >= 1) {
            return CellPlace{*date, hour};
        }
        return std::nullopt;
    }
    // The last minutes of a date belong to its "Midnight" row.
    if (hour == 23 && minute >= 57) {
        return CellPlace{*date, kMidnightRow};
    }
    const bool morning = event.kind == EventKind::WakeUp || event.kind == EventKind::StartOfWork;
    const bool evening = isEveningMarker(event.kind);
    const bool inhaler = event.kind == EventKind::ReliefInhaler;
    if ((morning || inhaler) && minute == 59) {
        return CellPlace{*date, hour + 1};
    }
    if ((evening || inhaler) && minute == 1 && hour >= 1) {
        return CellPlace{*date, hour};
    }
    return std::nullopt;
}

void normaliseToCellScheme(PefRecord& record) {
    for (RecordEvent& event : record.events) {
        EventTime& time = event.time;
        const EventKind kind = event.kind;
        const bool morning = kind == EventKind::StartOfWork || kind == EventKind::WakeUp;
        // Minutes 1 and 57 to 59 are left out because the scheme itself uses them for markers and
        // the Midnight row.
        const bool strayMinute = time.minute == 0 || (time.minute >= 2 && time.minute <= 56);
        if (time.hour == 0) {
            PreviousDay(time);
            time.hour = 23;
            time.minute = morning ? 57 : (kind == EventKind::Reading ? 58 : 59);
        } else if (morning && strayMinute) {
            time.hour = static_cast<std::int16_t>(time.hour - 1);
            time.minute = 59;
        } else if (isMarker(kind) && !morning && strayMinute) {
            time.minute = 1;
        } else if (kind == EventKind::Reading && time.minute != 0 && time.hour != 23) {
            time.minute = 0;
        }
    }
    // Moving can swap neighbours: a bed at 07:10 followed by a reading at 07:40 become 07:01 and
    // 07:00, so the reading must now come first.
    const bool ordered = std::is_sorted(
        record.events.begin(), record.events.end(),
        [](const RecordEvent& a, const RecordEvent& b) { return TimeKeyOf(a.time) < TimeKeyOf(b.time); });
    if (!ordered) {
        std::vector<RecordEvent> events(record.events.begin(), record.events.end());
        std::stable_sort(events.begin(), events.end(), [](const RecordEvent& a, const RecordEvent& b) {
            return TimeKeyOf(a.time) < TimeKeyOf(b.time);
        });
        FreeEvents(record);
        for (const RecordEvent& event : events) {
            AppendEvent(record, event);
        }
    }
    if (!record.events.empty()) {
        // Times may have changed even where the order did not, so both ends are refreshed whether
        // or not the events were sorted.
        record.firstEvent = *record.events.begin();
        record.lastEvent = *LastEvent(record);
    }
}

MarkerKey markerKeyOf(char key) {
    switch (key) {
        case '/':
            return MarkerKey::WakeUp;
        case '-':
            return MarkerKey::StartOfWork;
        case '+':
            return MarkerKey::EndOfWork;
        case '*':
            return MarkerKey::Bed;
        case '.':
            return MarkerKey::Remove;
        default:
            return MarkerKey::None;
    }
}

std::string rowLabel(int row) {
    return HourLabel(row);
}

std::string columnLabel(DayNumber date) {
    const CalendarDate day = DateOfDayNumber(date);
    return FormatDayMonth(day.day, day.month, day.year);
}

// The grid ---------------------------------------------------------------

EntryGrid::EntryGrid(PefRecord& record, int rows, DayNumber today)
    : m_record(record), m_rows(rows == kShortGridRows ? kShortGridRows : 24), m_today(today) {
    m_cells.resize(static_cast<std::size_t>(kDaysShown * m_rows));
}

void EntryGrid::open() {
    normaliseToCellScheme(m_record);
    // commit() passes the shown text of stored readings through storedValue() too, so with scaling
    // on a stored 45 would turn into 450. One reading under 90 therefore switches it off; a record
    // without readings starts with it on.
    m_timesTen = std::none_of(m_record.events.begin(), m_record.events.end(), [](const RecordEvent& event) {
        return event.kind == EventKind::Reading && event.value < 90;
    });
    if (!m_record.events.empty()) {
        m_firstDate = DayNumberOf(m_record.events.begin()->time).value_or(m_today);
    } else if (m_record.startDay > 0) {
        m_firstDate = m_record.startDay;
    } else {
        m_firstDate = m_today;
    }
    m_firstRow = 1;
    m_current = {};
    reload();
}

EntryCell& EntryGrid::cellAt(int column, int rowIndex) {
    assert(column >= 0 && column < kDaysShown && rowIndex >= 0 && rowIndex < m_rows);
    return m_cells[static_cast<std::size_t>(column * m_rows + rowIndex)];
}

const EntryCell& EntryGrid::cell(int column, int rowIndex) const {
    return const_cast<EntryGrid*>(this)->cellAt(column, rowIndex);
}

// Events outside the view or off the cell times are skipped here but stay in the record.
void EntryGrid::reload() {
    for (EntryCell& cell : m_cells) {
        cell = EntryCell{};
    }
    const DayNumber lastDate = m_firstDate + kDaysShown - 1;
    const int lastRow = m_firstRow + m_rows - 1;
    for (EventRef event = m_record.events.begin(); event != m_record.events.end(); ++event) {
        const std::optional<CellPlace> place = cellOfEvent(*event);
        if (!place || place->date < m_firstDate || place->date > lastDate || place->row < m_firstRow ||
            place->row > lastRow) {
            continue;
        }
        EntryCell& cell = cellAt(place->date - m_firstDate, place->row - m_firstRow);
        if (event->kind == EventKind::Reading) {
            // The first event in list order wins. A second reading for the same cell is not shown,
            // and commit() leaves it alone; markers are treated the same way below.
            if (!cell.reading) {
                cell.reading = event;
                cell.text = std::to_string(event->value);
            }
        } else if (!cell.marker) {
            cell.marker = event;
            cell.pendingMarker = event->kind;
        }
    }
}

// An empty text is accepted, and the next commit then deletes the cell's stored reading.
bool EntryGrid::setCellText(int column, int rowIndex, std::string_view text) {
    if (text.size() > kCellDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    cellAt(column, rowIndex).text = std::string(text);
    return true;
}

bool EntryGrid::markerKey(int column, int rowIndex, char key) {
    const MarkerKey marker = markerKeyOf(key);
    if (marker == MarkerKey::None) {
        return false;
    }
    EntryCell& cell = cellAt(column, rowIndex);
    if (marker == MarkerKey::Remove) {
        // Just the box is cleared; cell.marker stays, so that commit() can see the difference and
        // delete the event.
        cell.pendingMarker.reset();
    } else {
        cell.pendingMarker = markerKindOf(marker);
    }
    return true;
}

char EntryGrid::markerLetter(int column, int rowIndex) const {
    const EntryCell& cell = this->cell(column, rowIndex);
    if (!cell.pendingMarker) {
        return '\0';
    }
    // The stored marker shows the marker check's capital until it is changed.
    const std::int16_t mark =
        cell.marker && (*cell.marker)->kind == *cell.pendingMarker ? (*cell.marker)->mark : 0;
    return MarkerLetter(*cell.pendingMarker, mark);
}

// With Below60 a typed 45 gives 450 while 60 stays 60; with Below90 a typed 75 gives 750. With
// scaling off the number is taken as it is.
int EntryGrid::storedValue(int typed) const {
    const int below = m_tensRange == TensRange::Below60 ? 60 : 90;
    return m_timesTen && typed < below ? typed * 10 : typed;
}

bool EntryGrid::commitCell(int column, int rowIndex, const ConfirmReading& confirm) {
    EntryCell& cell = cellAt(column, rowIndex);
    const DayNumber date = m_firstDate + column;
    const int row = rowAt(rowIndex);
    bool changed = false;

    std::optional<int> value;
    if (!cell.text.empty()) {
        value = storedValue(std::stoi(cell.text));
    }
    const std::optional<int> stored =
        cell.reading ? std::optional<int>((*cell.reading)->value) : std::optional<int>();
    // A value equal to the stored one is not questioned again, even when it lies outside the
    // range.
    if (value && value != stored) {
        const bool outOfRange = *value < kMeterRangeLow || *value > kMeterRangeHigh;
        // A value above 32767 is refused without asking, because the 16-bit field could not hold
        // it. 950 is put to the user, or stored when there is no confirm function. A refusal makes
        // value equal to stored, so the reading stays untouched below.
        if (*value > kLargestStorableReading || (outOfRange && confirm && !confirm(*value, date, row))) {
            cell.text = stored ? std::to_string(*stored) : std::string();
            value = stored;
        }
    }
    if (!value) {
        if (cell.reading) {
            // The reference is cleared right after the delete, since its event is no longer part
            // of the record.
            DeleteEvent(m_record, *cell.reading);
            cell.reading.reset();
            changed = true;
        }
    } else if (!cell.reading) {
        RecordEvent reading;
        reading.time = cellReadingTime(date, row);
        reading.kind = EventKind::Reading;
        reading.value = static_cast<std::int16_t>(*value);
        EventPlace place = FindEventPlace(m_record, m_record.events.begin(), reading.time);
        cell.reading = InsertEvent(m_record, place.before, place.after, reading);
        changed = true;
    } else if ((*cell.reading)->value != *value) {
        (*cell.reading)->value = static_cast<std::int16_t>(*value);
        changed = true;
    }
    // The displayed text is what the record holds, so "45" shows as 450.
    if (value) {
        cell.text = std::to_string(*value);
    }

    const std::optional<EventKind> storedMarker =
        cell.marker ? std::optional<EventKind>((*cell.marker)->kind) : std::optional<EventKind>();
    // A changed kind is deleted and inserted anew, not edited in place, because its time can
    // differ: wake-up to bed in row 7 goes from 06:59 to 07:01.
    if (cell.pendingMarker != storedMarker) {
        if (cell.marker) {
            DeleteEvent(m_record, *cell.marker);
            cell.marker.reset();
        }
        if (cell.pendingMarker) {
            RecordEvent marker;
            marker.time = cellMarkerTime(date, row, *cell.pendingMarker);
            marker.kind = *cell.pendingMarker;
            EventPlace place = FindEventPlace(m_record, m_record.events.begin(), marker.time);
            cell.marker = InsertEvent(m_record, place.before, place.after, marker);
        }
        changed = true;
    }
    return changed;
}

bool EntryGrid::commit(const ConfirmReading& confirm) {
    bool changed = false;
    for (int column = 0; column < kDaysShown; ++column) {
        for (int rowIndex = 0; rowIndex < m_rows; ++rowIndex) {
            // The call stands to the left of || so that it runs for every cell; the other way
            // round, the first change would keep the remaining cells from being committed.
            changed = commitCell(column, rowIndex, confirm) || changed;
        }
    }
    if (changed) {
        RecomputeStatistics(m_record);
        m_modified = true;
    }
    return changed;
}

void EntryGrid::moveDates(int days) {
    setFirstDate(m_firstDate + days);
}

void EntryGrid::setFirstDate(DayNumber date) {
    m_firstDate = date;
    reload();
}

void EntryGrid::setFirstRow(int row) {
    if (m_rows != kShortGridRows || (row != 1 && row != 6) || row == m_firstRow) {
        return;
    }
    // Read before m_firstRow changes, because rowAt() depends on it. Hour 11 at index 10 moves to
    // index 5 when the rows start at 6; hour 3 is not visible there and is clamped to the top row.
    const int hour = rowAt(m_current.rowIndex);
    m_firstRow = row;
    m_current.rowIndex = std::clamp(hour - m_firstRow, 0, m_rows - 1);
    reload();
}

// Steps by whole weeks, so each column keeps its weekday. The row must be 1 to 24.
bool EntryGrid::moveTo(DayNumber date, int row) {
    bool moved = false;
    while (date < m_firstDate) {
        m_firstDate -= kDaysShown;
        moved = true;
    }
    while (date >= m_firstDate + kDaysShown) {
        m_firstDate += kDaysShown;
        moved = true;
    }
    if (row < m_firstRow) {
        m_firstRow = 1;
        moved = true;
    } else if (row >= m_firstRow + m_rows) {
        // For 19 rows this is 24 - 19 + 1 = 6, so hour 20 lands on index 14. A 24-row grid already
        // shows row 24 and does not get here.
        m_firstRow = kMidnightRow - m_rows + 1;
        moved = true;
    }
    if (moved) {
        reload();
    }
    m_current = {date - m_firstDate, row - m_firstRow};
    return moved;
}

bool EntryGrid::moveNext() {
    DayNumber date = m_firstDate + m_current.column;
    int row = rowAt(m_current.rowIndex) + 1;
    if (row > kMidnightRow) {
        ++date;
        row = 1;
    }
    return moveTo(date, row);
}

bool EntryGrid::movePrevious() {
    DayNumber date = m_firstDate + m_current.column;
    int row = rowAt(m_current.rowIndex) - 1;
    if (row < 1) {
        --date;
        row = kMidnightRow;
    }
    return moveTo(date, row);
}

// Unlike in moveTo(), a date outside the week becomes the first column. moveTo() then finds the
// date in view and has just the rows left to adjust.
void EntryGrid::showCell(DayNumber date, int row) {
    if (date < m_firstDate || date >= m_firstDate + kDaysShown) {
        m_firstDate = date;
        reload();
    }
    moveTo(date, std::clamp(row, 1, kMidnightRow));
}

// Autosave ---------------------------------------------------------------

std::string autosavePath(const std::string& installationDirectory) {
    return files::join(installationDirectory, kAutosaveFileName);
}

bool writeAutosave(const PefRecord& record, const std::string& installationDirectory, FileSystem& system) {
    // Without events nothing is written, and an earlier autosave file stays as it is.
    if (record.events.empty()) {
        return false;
    }
    return writeFileAtomically(autosavePath(installationDirectory), formatRecordFile(record, record.source),
                               system)
        .ok;
}

bool writeAutosave(const PefRecord& record, const std::string& installationDirectory) {
    return writeAutosave(record, installationDirectory, systemFileSystem());
}

void removeAutosave(const std::string& installationDirectory) {
    files::removeFile(autosavePath(installationDirectory));
}

bool autosaveExists(const std::string& installationDirectory) {
    return files::exists(autosavePath(installationDirectory));
}

// The record may already have been altered when this returns false, for instance by a file that
// loads but holds no events.
bool loadAutosave(PefRecord& record, const std::string& installationDirectory) {
    if (!loadRecordFromPath(record, autosavePath(installationDirectory)) || record.events.empty()) {
        return false;
    }
    // Replaces the path so that the record no longer points at the autosave file. The title is
    // built last, after the new path and source are in place.
    record.filePath = files::join(installationDirectory, "new.vdf");
    record.source = kSourceHandEntered;
    record.title = recordCaption(record);
    return true;
}

}  // namespace vanto::entry
