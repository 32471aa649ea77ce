#pragma once
// Hand entry of a paper diary: seven dates as columns, the hours of the day
// as rows, one cell per hour. A cell's reading is stored on the hour (the
// "Midnight" row at 23:58); its morning markers (wake-up, start of work) one
// minute before, its evening markers (bed, end of work) one minute after, so
// within a cell the order is morning markers, reading, evening markers.
//
// The grid holds what the user typed until a commit turns it into events of
// the record; the window (src/interpretation/ui) only shows the cells and
// forwards keys.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/PefRecord.h"

namespace vanto {
class FileSystem;
}

namespace vanto::entry {

inline constexpr int kMidnightRow = 24;
inline constexpr int kDaysShown = 7;
// Rows on screens at least this wide; 19 on smaller ones.
inline constexpr int kWideScreenWidth = 799;
inline constexpr int kShortGridRows = 19;
inline constexpr std::size_t kCellDigits = 5;

// A typed reading outside this range is only stored once the user agrees.
inline constexpr int kMeterRangeLow = 60;
inline constexpr int kMeterRangeHigh = 900;
// The record holds readings in 16 bits.
inline constexpr int kLargestStorableReading = 32767;

// Where the cell (date, hour row 1-24) keeps its reading and its marker.
EventTime cellReadingTime(DayNumber date, int row);
EventTime cellMarkerTime(DayNumber date, int row, EventKind kind);
// Wake-up, start of work and relief inhaler come before the reading.
bool isMorningMarker(EventKind kind);

// The cell an event of the scheme belongs to: date and hour row; nullopt for
// an event at a time no cell stands for.
struct CellPlace {
    DayNumber date = 0;
    int row = 0;
    bool operator==(const CellPlace&) const = default;
};
std::optional<CellPlace> cellOfEvent(const RecordEvent& event);

// Moves every event of the record onto the cell scheme: an event in the hour
// 00 goes to 23:57-23:59 of the day before, markers to one minute before or
// after the hour, readings onto the hour. Events that end up out of time
// order are put back in order (stably), so later inserts find their place.
void normaliseToCellScheme(PefRecord& record);

// The "x 10" choice: values below 60 (or below 90) count as tens of l/min.
enum class TensRange { Below60, Below90 };

// Marker keys of the numeric keypad: '/' wake-up, '-' start of work, '+' end
// of work, '*' bed; '.' removes the cell's marker.
enum class MarkerKey { None, WakeUp, StartOfWork, EndOfWork, Bed, Remove };
MarkerKey markerKeyOf(char key);

// Texts of the grid: the hour label of a row and the date of a column.
std::string rowLabel(int row);
std::string columnLabel(DayNumber date);

struct EntryCell {
    std::string text;                        // the digits shown
    std::optional<EventRef> reading;         // the reading stored at the cell time
    std::optional<EventRef> marker;          // the marker stored beside it
    std::optional<EventKind> pendingMarker;  // what the box shows; none = no marker
};

// Asked before a typed value outside the meter's range is stored; true
// stores it.
using ConfirmReading = std::function<bool(int value, DayNumber date, int row)>;

class EntryGrid {
public:
    // `rows` is 24, or 19 on a small screen. `today` dates a record without events.
    EntryGrid(PefRecord& record, int rows, DayNumber today);

    // The opening: events onto the cell scheme, the "x 10" choice, the first
    // date, the cells of the first week.
    void open();

    PefRecord& record() { return m_record; }
    const PefRecord& record() const { return m_record; }
    DayNumber firstDate() const { return m_firstDate; }
    int firstRow() const { return m_firstRow; }
    int rowCount() const { return m_rows; }
    // The hour row (1-24) of a visible row index.
    int rowAt(int index) const { return m_firstRow + index; }

    bool timesTen() const { return m_timesTen; }
    void setTimesTen(bool on) { m_timesTen = on; }
    TensRange tensRange() const { return m_tensRange; }
    void setTensRange(TensRange range) { m_tensRange = range; }

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Cell of a visible position: column 0-6, row index 0 .. rowCount()-1.
    const EntryCell& cell(int column, int rowIndex) const;
    // The typed text; only digits, at most five of them. False (text kept)
    // when the text has anything else.
    bool setCellText(int column, int rowIndex, std::string_view text);
    // A marker key in a cell: the box shows it at once, the record gets it at
    // the next commit. False for a key that is no marker key.
    bool markerKey(int column, int rowIndex, char key);
    // The letter the marker box shows (capital when the marker check flagged
    // it); '\0' when empty.
    char markerLetter(int column, int rowIndex) const;

    // Every cell into the record: readings created, changed or deleted,
    // markers replaced. True when anything changed. A value outside the meter's
    // range is stored only when `confirm` agrees (no confirm: stored); a
    // refused or unstorable value puts the cell back as it was.
    bool commit(const ConfirmReading& confirm = {});

    // Navigation; the caller commits first. The week moves by `days`, or
    // starts at `date`; the cells are filled again.
    void moveDates(int days);
    void setFirstDate(DayNumber date);
    // 19-row grid: start at 1 am or 6 am.
    void setFirstRow(int row);
    // Fills the cells from the record (after commits and moves).
    void reload();

    // The current cell and moving it in reading order: down the hours of a
    // date, then on to the next date; past the week's last cell into the next
    // week, before the first into the previous one. A 19-row grid switches
    // between its 1 am and 6 am rows as the hour needs. True when the week or
    // the rows moved (the caller commits before and redraws after).
    struct Position {
        int column = 0;
        int rowIndex = 0;
        bool operator==(const Position&) const = default;
    };
    Position current() const { return m_current; }
    void setCurrent(Position position) { m_current = position; }
    bool moveNext();
    bool movePrevious();
    // Shows the cell of that date and hour (moving the week and rows as
    // needed) and makes it current.
    void showCell(DayNumber date, int row);

private:
    EntryCell& cellAt(int column, int rowIndex);
    int storedValue(int typed) const;
    bool commitCell(int column, int rowIndex, const ConfirmReading& confirm);
    bool moveTo(DayNumber date, int row);

    PefRecord& m_record;
    DayNumber m_firstDate = 0;
    int m_firstRow = 1;
    int m_rows = 24;
    std::vector<EntryCell> m_cells;
    Position m_current;
    bool m_timesTen = true;
    TensRange m_tensRange = TensRange::Below60;
    bool m_modified = false;
    DayNumber m_today = 0;
};

// The autosave of a record being entered: VENTRY.TMP in the installation
// directory, the record file's contents (all events).
inline constexpr const char* kAutosaveFileName = "VENTRY.TMP";
std::string autosavePath(const std::string& installationDirectory);
// Writes it atomically, so a failed write leaves the previous autosave; the
// record's own path is not touched. False when it could not be written (the
// window says nothing) or there was nothing to write.
bool writeAutosave(const PefRecord& record, const std::string& installationDirectory, FileSystem& system);
bool writeAutosave(const PefRecord& record, const std::string& installationDirectory);
void removeAutosave(const std::string& installationDirectory);

// Start-up: a record left in VENTRY.TMP by a run that stopped before it was
// saved. It gets the installation directory's "new.vdf" as its path (saving
// asks for a name), the hand-entered source and the modified state.
inline constexpr const char* kRecoveryQuestion =
    "A record being entered was not saved when VANTO last stopped. Open it?";
inline constexpr const char* kRecoveryCaption = "Record entry";
bool autosaveExists(const std::string& installationDirectory);
// False when the file holds no record that loads.
bool loadAutosave(PefRecord& record, const std::string& installationDirectory);

}  // namespace vanto::entry
