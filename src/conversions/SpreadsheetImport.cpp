/*
 * Turns the text of a CSV diary into time-ordered record events with a report of faults and notes.
 * readSpreadsheet settles the separator, has CsvSplitter cut the text into rows, maps the header
 * cells to roles and reads the data rows by that map. A row's events are gathered apart and join
 * the result once the whole row has passed, so a faulty row leaves nothing behind while later rows
 * are still checked. Sorting must come before the search for duplicates, which relies on equal
 * times lying together.
 */
#include "conversions/SpreadsheetImport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

#include "conversions/Rounding.h"
#include "platform/Text.h"
#include "records/GenericReader.h"

namespace vanto {

namespace {

// Faults beyond this many are summed up in one line.
constexpr std::size_t kMostFaultLines = 50;

// What a header cell says its column holds. Ignored is the answer for a name that is not in the
// table, so an unknown column is no fault.
enum class Role {
    Ignored,
    Date,
    Time,
    DateTime,
    Pef,
    WakeUp,
    Bed,
    StartOfWork,
    EndOfWork,
    Reliever,
    ReproducibilityFlag,
    Reproducibility,
};

// Ties a marker column to the event it yields. A new marker role needs an entry here as well as
// names in roleOf, else its column is recognised and then dropped; rankOf must place its kind too.
struct EventColumn {
    Role role;
    EventKind kind;
};
// The event columns and the markers they give.
constexpr std::array<EventColumn, 5> kEventColumns = {{
    {Role::WakeUp, EventKind::WakeUp},
    {Role::StartOfWork, EventKind::StartOfWork},
    {Role::Reliever, EventKind::ReliefInhaler},
    {Role::EndOfWork, EventKind::EndOfWork},
    {Role::Bed, EventKind::Bed},
}};

// "PEF (l/min)", "Peak_Flow", " work-start " all come down to their words.
std::string columnKey(std::string_view name) {
    name = text::trim(name);
    // A unit in brackets is cut off, so "PEF (l/min)" ends as "pef". A name that starts with the
    // bracket is kept whole, since the cut would leave nothing.
    if (const std::size_t unit = name.find_first_of("(["); unit != std::string_view::npos && unit > 0) {
        name = text::trim(name.substr(0, unit));
    }
    std::string key;
    // Runs of blanks, tabs, underscores and hyphens shrink to one space, and none is put at the
    // front: "Peak_-Flow" gives "peak flow".
    for (char c : text::lower(name)) {
        const bool gap = c == ' ' || c == '_' || c == '-' || c == '\t';
        if (gap) {
            if (!key.empty() && key.back() != ' ') {
                key += ' ';
            }
        } else {
            key += c;
        }
    }
    return std::string(text::trimRight(key));
}

// Looks the normalised name up in a fixed table. The match is exact, so the keys must have the
// form columnKey returns: lower case, single spaces, no unit in brackets.
Role roleOf(std::string_view name) {
    const std::string key = columnKey(name);
    struct Name {
        const char* key;
        Role role;
    };
    static const Name names[] = {
        {"date", Role::Date},
        {"time", Role::Time},
        {"datetime", Role::DateTime},
        {"date time", Role::DateTime},
        {"date and time", Role::DateTime},
        {"timestamp", Role::DateTime},
        {"pef", Role::Pef},
        {"peak flow", Role::Pef},
        {"peakflow", Role::Pef},
        {"value", Role::Pef},
        {"wake", Role::WakeUp},
        {"wake up", Role::WakeUp},
        {"woke", Role::WakeUp},
        {"bed", Role::Bed},
        {"go to bed", Role::Bed},
        {"bedtime", Role::Bed},
        {"work start", Role::StartOfWork},
        {"start work", Role::StartOfWork},
        {"start of work", Role::StartOfWork},
        {"work end", Role::EndOfWork},
        {"end work", Role::EndOfWork},
        {"end of work", Role::EndOfWork},
        {"reliever", Role::Reliever},
        {"relief inhaler", Role::Reliever},
        {"inhaler", Role::Reliever},
        // The two columns the events export writes after the markers.
        {"reproducibility flag", Role::ReproducibilityFlag},
        {"reproducibility", Role::Reproducibility},
        {"reproducibility value", Role::Reproducibility},
    };
    for (const Name& candidate : names) {
        if (key == candidate.key) {
            return candidate.role;
        }
    }
    return Role::Ignored;
}

// One record of the file: its cells and the line it starts on.
struct Row {
    std::vector<std::string> cells;
    // Counted from 1 within the text given to the splitter; the caller has to add a skipped "sep="
    // line.
    int line = 0;
    bool unclosedQuote = false;
};

// Cuts the text into rows, one per call, and keeps its position and line count between calls. It
// holds a view, so the text must outlive it.
class CsvSplitter {
public:
    CsvSplitter(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    // Walks character by character with two flags: quoted says that separators and line ends are
    // plain text for now, wasQuoted that the finished cell keeps its blanks. Returns false once
    // the text is used up, so a line end at the very end adds no empty row; an empty line in
    // between comes back as one empty cell.
    bool next(Row& row) {
        if (m_position >= m_text.size()) {
            return false;
        }
        row.cells.clear();
        row.line = m_line;
        row.unclosedQuote = false;
        std::string cell;
        bool quoted = false;  // inside quotes
        bool wasQuoted = false;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position++];
            if (quoted) {
                if (c == '"') {
                    // A doubled quote inside quotes stands for one: "a ""b"" c" reads as a "b" c.
                    // A single one closes the quoted part.
                    if (m_position < m_text.size() && m_text[m_position] == '"') {
                        cell += '"';
                        ++m_position;
                    } else {
                        quoted = false;
                    }
                } else {
                    // Line breaks in a quoted cell stay in its text but still count, or later
                    // faults would name lines too far up.
                    if (c == '\n') {
                        ++m_line;
                    }
                    cell += c;
                }
                continue;
            }
            // A quote opens a quoted part only while the cell holds nothing but blanks, which are
            // thrown away; later in a cell it is an ordinary character.
            if (c == '"' && text::trim(cell).empty()) {
                cell.clear();
                quoted = true;
                wasQuoted = true;
            } else if (c == m_separator) {
                row.cells.push_back(finish(cell, wasQuoted));
                cell.clear();
                wasQuoted = false;
            } else if (c == '\n' || c == '\r') {
                // CR LF counts as one line end; a CR or LF alone ends the row as well.
                if (c == '\r' && m_position < m_text.size() && m_text[m_position] == '\n') {
                    ++m_position;
                }
                ++m_line;
                row.cells.push_back(finish(cell, wasQuoted));
                return true;
            } else {
                cell += c;
            }
        }
        // The last row may lack a line end. Quotes still open here are passed on, since the cell
        // may have swallowed many rows.
        row.unclosedQuote = quoted;
        row.cells.push_back(finish(cell, wasQuoted));
        return true;
    }

private:
    static std::string finish(const std::string& cell, bool wasQuoted) {
        return wasQuoted ? cell : std::string(text::trim(cell));
    }

    std::string_view m_text;
    char m_separator;
    std::size_t m_position = 0;
    int m_line = 1;
};

bool allDigits(std::string_view digits) {
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), text::isDigit);
}

// Has no check of its own: callers must pass digits and bound their number first, as a long run
// would overflow int. The longest run passed here has five digits.
int toNumber(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The month is tested before daysInMonth is called with it, so that call sees a month from 1 to
// 12.
bool strictDate(int day, int month, int year) {
    return year >= 1 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year);
}

// Splits "2026-01-07T10:30" or "07/01/2026 10:30" into its date and time.
void splitDateTime(std::string_view cell, std::string_view& date, std::string_view& time) {
    // Cuts at the first "T" or blank. Without one the time is empty, which sends the caller to the
    // time column.
    const std::size_t cut = cell.find_first_of("T ");
    if (cut == std::string_view::npos) {
        date = cell;
        time = {};
        return;
    }
    date = cell.substr(0, cut);
    time = text::trim(cell.substr(cut + 1));
}

std::string quote(std::string_view text) {
    return "\"" + std::string(text.substr(0, 40)) + "\"";
}

}  // namespace

// Collects three parts between equal separators, then tells their order by which one has four
// digits: "7/1/2026" and "2026-1-7" are both 7 January. Two-digit years fit neither form and are
// refused rather than guessed.
std::optional<CalendarDate> parseSpreadsheetDate(std::string_view text) {
    text = text::trim(text);
    std::string_view parts[3];
    std::size_t count = 0;
    char separator = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The extra pass at text.size() closes the last part, which no separator follows.
        if (i == text.size() || text[i] == '/' || text[i] == '-' || text[i] == '.') {
            if (i < text.size()) {
                if (separator == 0) {
                    separator = text[i];
                } else if (text[i] != separator) {
                    return std::nullopt;
                }
            }
            if (count == 3) {
                return std::nullopt;
            }
            parts[count++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count != 3 || !allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2])) {
        return std::nullopt;
    }
    CalendarDate date;
    // Year first goes with "-" or "/" but not with ".", so "2026.01.07" is refused while
    // "07.01.2026" is read. The lengths checked here also bound what toNumber gets.
    if (parts[0].size() == 4 && parts[1].size() <= 2 && parts[2].size() <= 2 && separator != '.') {
        date = {toNumber(parts[2]), toNumber(parts[1]), toNumber(parts[0])};
    } else if (parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4) {
        date = {toNumber(parts[0]), toNumber(parts[1]), toNumber(parts[2])};
    } else {
        return std::nullopt;
    }
    if (!strictDate(date.day, date.month, date.year)) {
        return std::nullopt;
    }
    return date;
}

// Peels the text from the right, first the zone, then AM or PM, and splits what is left at the
// colons. The zone has to go first, as the colon in "10:30+01:00" would otherwise split off a
// third part.
std::optional<ClockTime> parseSpreadsheetTime(std::string_view text) {
    text = text::trim(text);
    // A zone after the clock time is dropped; so is "Z".
    std::string_view clock = text;
    if (!clock.empty() && (clock.back() == 'Z' || clock.back() == 'z')) {
        clock.remove_suffix(1);
    }
    if (const std::size_t sign = clock.find_first_of("+-"); sign != std::string_view::npos) {
        std::string_view zone = clock.substr(sign + 1);
        const std::size_t colon = zone.find(':');
        // Accepted zones look like "+01", "+0100" or "+01:00"; anything else after the sign spoils
        // the whole time rather than being dropped unseen.
        const bool zoneOk =
            colon == std::string_view::npos
                ? allDigits(zone) && (zone.size() == 2 || zone.size() == 4)
                : colon == 2 && zone.size() == 5 && allDigits(zone.substr(0, 2)) && allDigits(zone.substr(3));
        if (!zoneOk) {
            return std::nullopt;
        }
        clock = clock.substr(0, sign);
    }
    clock = text::trim(clock);
    int addHours = -1;  // -1: a 24-hour clock
    if (clock.size() >= 2) {
        const std::string tail = text::lower(clock.substr(clock.size() - 2));
        if (tail == "am" || tail == "pm") {
            addHours = tail == "pm" ? 12 : 0;
            clock = text::trim(clock.substr(0, clock.size() - 2));
        }
    }
    std::string_view parts[3];
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= clock.size(); ++i) {
        if (i == clock.size() || clock[i] == ':') {
            if (count == 3) {
                return std::nullopt;
            }
            parts[count++] = clock.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count < 2) {
        return std::nullopt;
    }
    if (count == 3) {
        // Fractions of a second are dropped.
        if (const std::size_t point = parts[2].find_first_of(".,"); point != std::string_view::npos) {
            if (!allDigits(parts[2].substr(point + 1))) {
                return std::nullopt;
            }
            parts[2] = parts[2].substr(0, point);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The hour may have one digit, minutes and seconds need two: "9:05" passes, "9:5" does
        // not.
        if (!allDigits(parts[i]) || parts[i].size() > 2 || (i > 0 && parts[i].size() != 2)) {
            return std::nullopt;
        }
    }
    ClockTime time{toNumber(parts[0]), toNumber(parts[1]), count == 3 ? toNumber(parts[2]) : 0};
    if (addHours >= 0) {
        if (time.hour < 1 || time.hour > 12) {
            return std::nullopt;
        }
        // 12 wraps to 0 before the half day is added: 12:30 am is 0:30, 12:30 pm stays 12:30 and
        // 1:05 pm is 13:05.
        time.hour = time.hour % 12 + addHours;
    }
    if (time.hour > 23 || time.minute > 59 || time.second > 59) {
        return std::nullopt;
    }
    return time;
}

namespace {

// Reads a decimal with point or comma as a whole fraction, so no floating point enters the
// rounding: "412,6" becomes 4126 over 10 and rounds to 413. Empty text is refused, so the caller
// tests for an empty cell first.
std::optional<int> parsePef(std::string_view text) {
    std::string_view whole = text;
    std::string_view fraction;
    if (const std::size_t point = text.find_first_of(".,"); point != std::string_view::npos) {
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
        if (!allDigits(fraction)) {
            return std::nullopt;
        }
        // Six places are kept; with at most five digits before the point the numerator stays below
        // 10^11, well within 64 bits.
        fraction = fraction.substr(0, 6);
    }
    if (!allDigits(whole) || whole.size() > 5) {
        return std::nullopt;
    }
    std::int64_t scale = 1;
    std::int64_t numerator = toNumber(whole);
    for (char c : fraction) {
        numerator = numerator * 10 + (c - '0');
        scale *= 10;
    }
    const std::int64_t value = RoundHalfEven(numerator, scale);
    // Tested after rounding, so "0.4" is refused as 0. The upper bound is the largest value a
    // 16-bit event field can hold.
    if (value < 1 || value > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

bool isMark(std::string_view text) {
    const std::string key = text::lower(text);
    return key == "x" || key == "y" || key == "yes" || key == "1" || key == "true" || key == "\xE2\x9C\x93";
}

// Counts the candidates outside quotes, so a comma within a quoted column name has no say. Tabs
// must outnumber both others, and semicolons the commas; a tie, or a line with no separator, falls
// to the comma.
char separatorOf(std::string_view headerLine) {
    std::size_t semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            semicolons += c == ';';
            commas += c == ',';
            tabs += c == '\t';
        }
    }
    if (tabs > commas && tabs > semicolons) {
        return '\t';
    }
    return semicolons > commas ? ';' : ',';
}

// An event with the line it came from, which the notes on sorting and duplicates need and the
// final result leaves out.
struct Emitted {
    RecordEvent event;
    int line = 0;
};

// The narrowing loses nothing, as both parsers have bounded their fields far below the 16-bit
// limit.
EventTime timeOf(const CalendarDate& date, const ClockTime& clock) {
    return EventTime{static_cast<std::int16_t>(date.year),    static_cast<std::int16_t>(date.month),
                     static_cast<std::int16_t>(date.day),     static_cast<std::int16_t>(clock.hour),
                     static_cast<std::int16_t>(clock.minute), static_cast<std::int16_t>(clock.second)};
}

bool earlier(const EventTime& a, const EventTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

// Without a header, or without a date or PEF column, this returns early with no events. Later
// faults leave the events of the other rows in the result, so a caller must look at ok and not at
// events alone.
SpreadsheetImport readSpreadsheet(std::string_view contents) {
    SpreadsheetImport result;
    std::size_t faultCount = 0;
    // The flag is set even when the line is no longer listed, so ok stays right past the limit.
    auto fault = [&](unsigned flag, std::string text) {
        result.flags |= flag;
        if (++faultCount <= kMostFaultLines) {
            result.faults.push_back(std::move(text));
        }
    };
    auto cellFault = [&](unsigned flag, int line, std::size_t column, const std::string& what) {
        fault(flag, "Line " + std::to_string(line) + ", column " + std::to_string(column + 1) + ": " + what);
    };

    // A byte order mark would stick to the first column name and keep it from matching.
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") {
        contents.remove_prefix(3);
    }
    // A spreadsheet may name its separator in a first line "sep=;".
    char separator = 0;
    // Added to the splitter's line numbers below, so that faults name lines of the whole file.
    int skippedLines = 0;
    if (contents.size() >= 5 && text::lower(contents.substr(0, 4)) == "sep=") {
        separator = contents[4];
        const std::size_t end = contents.find('\n');
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        skippedLines = 1;
    }
    if (separator == 0) {
        // Told by the header row: the first line with more than blanks and
        // separators (a spreadsheet may write empty rows above it).
        std::string_view rest = contents;
        std::string_view line;
        // The loop also ends when the text runs out, so a file of blank lines still gets a
        // separator and goes on to the header check.
        do {
            const std::size_t end = rest.find('\n');
            line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        } while (line.find_first_not_of(" \t\r,;") == std::string_view::npos && !rest.empty());
        separator = separatorOf(line);
    }

    CsvSplitter rows(contents, separator);
    Row row;
    // The header: the first row with a cell that is not empty.
    bool haveHeader = false;
    while (rows.next(row)) {
        if (std::any_of(row.cells.begin(), row.cells.end(),
                        [](const std::string& c) { return !c.empty(); })) {
            haveHeader = true;
            break;
        }
    }
    if (!haveHeader) {
        fault(kLoadInvalidHeader, "Line 1: no header row naming the columns");
        return result;
    }
    const int headerLine = row.line + skippedLines;
    std::optional<std::size_t> dateColumn, timeColumn, pefColumn, flagColumn, reproducibilityColumn;
    std::vector<std::pair<EventKind, std::size_t>> eventColumns;
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
        const Role role = roleOf(row.cells[column]);
        // The first column of a role serves; later ones are left alone.
        const auto keepFirst = [column](std::optional<std::size_t>& slot) {
            if (!slot) {
                slot = column;
            }
        };
        switch (role) {
            case Role::Date:
            // Both go to one slot: the row loop splits the cell and finds out whether a time is in
            // it.
            case Role::DateTime:
                keepFirst(dateColumn);
                break;
            case Role::Time:
                keepFirst(timeColumn);
                break;
            case Role::Pef:
                keepFirst(pefColumn);
                break;
            case Role::ReproducibilityFlag:
                keepFirst(flagColumn);
                break;
            case Role::Reproducibility:
                keepFirst(reproducibilityColumn);
                break;
            case Role::Ignored:
                break;
            // What is left are the marker roles. A kind is entered once, so a second column for
            // the same marker is left alone.
            default:
                for (const EventColumn& known : kEventColumns) {
                    if (known.role == role &&
                        std::none_of(eventColumns.begin(), eventColumns.end(),
                                     [&](const auto& taken) { return taken.first == known.kind; })) {
                        eventColumns.emplace_back(known.kind, column);
                    }
                }
                break;
        }
    }
    if (!dateColumn) {
        fault(kLoadInvalidHeader, "Line " + std::to_string(headerLine) +
                                      ": no \"date\" column (or one date-time column) in the header row");
    }
    if (!pefColumn) {
        fault(kLoadInvalidHeader, "Line " + std::to_string(headerLine) +
                                      ": no \"PEF\", \"peak flow\" or \"value\" column in the header row");
    }
    if (!dateColumn || !pefColumn) {
        return result;
    }
    // The order events of one row take when they share a time: waking and
    // the start of work before the reading, the reliever, the end of work
    // and bed after it.
    auto rankOf = [](EventKind kind) {
        switch (kind) {
            case EventKind::WakeUp:
                return 0;
            case EventKind::StartOfWork:
                return 1;
            case EventKind::Reading:
                return 2;
            case EventKind::ReliefInhaler:
                return 3;
            case EventKind::EndOfWork:
                return 4;
            default:
                return 5;
        }
    };
    // Puts the markers of a row in day order whatever the order of the columns. The kinds are
    // distinct and so are their ranks, so an unstable sort does no harm.
    std::sort(eventColumns.begin(), eventColumns.end(),
              [&](const auto& a, const auto& b) { return rankOf(a.first) < rankOf(b.first); });

    std::vector<Emitted> emitted;
    while (rows.next(row)) {
        const int line = row.line + skippedLines;
        // The open cell has swallowed the rest of the text, so no further rows can be read.
        if (row.unclosedQuote) {
            fault(kLoadDataCorrupted, "Line " + std::to_string(line) + ": a quoted field is not closed");
            break;
        }
        if (std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return c.empty(); })) {
            continue;
        }
        auto cell = [&](std::size_t column) -> std::string_view {
            return column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view();
        };
        std::string_view dateText, timeText;
        splitDateTime(cell(*dateColumn), dateText, timeText);
        std::optional<CalendarDate> date = parseSpreadsheetDate(dateText);
        if (!date) {
            cellFault(kLoadDateError, line, *dateColumn,
                      dateText.empty()
                          ? std::string("no date")
                          : quote(cell(*dateColumn)) + " is not a date (dd/mm/yyyy or yyyy-mm-dd)");
            continue;
        }
        std::optional<ClockTime> rowTime;
        // A time within the date cell wins, and the time column is then not looked at. With
        // neither, rowTime stays empty, which is a fault only if something in the row needs it.
        if (!timeText.empty()) {
            rowTime = parseSpreadsheetTime(timeText);
            if (!rowTime) {
                cellFault(kLoadTimeError, line, *dateColumn,
                          quote(cell(*dateColumn)) + " holds no valid time");
                continue;
            }
        } else if (timeColumn && !cell(*timeColumn).empty()) {
            rowTime = parseSpreadsheetTime(cell(*timeColumn));
            if (!rowTime) {
                cellFault(kLoadTimeError, line, *timeColumn,
                          quote(cell(*timeColumn)) + " is not a time (hh:mm)");
                continue;
            }
        }
        std::vector<RecordEvent> rowEvents;
        bool rowFailed = false;
        // Blames the time column if there is one, else the cell that needed the time. The marker
        // loop relies on rowFailed being set here, as its break does not leave the row.
        auto needTime = [&](std::size_t column) {
            if (!rowTime) {
                cellFault(kLoadTimeError, line, timeColumn.value_or(column), "no time for this row");
                rowFailed = true;
                return false;
            }
            return true;
        };
        for (const auto& [kind, column] : eventColumns) {
            const std::string_view text = cell(column);
            if (text.empty()) {
                continue;
            }
            RecordEvent event;
            event.kind = kind;
            event.reproducibilityFlag = 1;  // as loaded markers carry
            // A mark takes the row's time. A time in the cell stands on its own, so "22:30" under
            // bed works in a row without a time; its date is still the row's.
            if (isMark(text)) {
                if (!needTime(column)) {
                    break;
                }
                event.time = timeOf(*date, *rowTime);
            } else if (std::optional<ClockTime> at = parseSpreadsheetTime(text)) {
                event.time = timeOf(*date, *at);
            } else {
                cellFault(kLoadDataCorrupted, line, column,
                          quote(text) + " is neither a mark (x) nor a time (hh:mm)");
                rowFailed = true;
                break;
            }
            rowEvents.push_back(event);
        }
        // One bad marker drops the whole row, including the markers already gathered, as none of
        // them has reached emitted yet.
        if (rowFailed) {
            continue;
        }
        const std::string_view pefText = cell(*pefColumn);
        // An empty PEF cell is no fault: a row may carry markers alone.
        if (!pefText.empty()) {
            std::optional<int> value = parsePef(pefText);
            if (!value) {
                cellFault(kLoadDataCorrupted, line, *pefColumn,
                          quote(pefText) + " is not a PEF value in l/min");
                continue;
            }
            if (!needTime(*pefColumn)) {
                continue;
            }
            RecordEvent reading;
            reading.kind = EventKind::Reading;
            reading.time = timeOf(*date, *rowTime);
            reading.value = static_cast<std::int16_t>(*value);
            reading.reproducibilityFlag = 0;
            // A record's own export reads back with the reproducibility of
            // its readings.
            bool reproducibilityRead = true;
            // Column and field are paired so that both cells pass the same test. A missing column
            // or an empty cell leaves its field as it was.
            for (const auto& [column, field] :
                 {std::pair{flagColumn, &reading.reproducibilityFlag},
                  std::pair{reproducibilityColumn, &reading.reproducibilityValue}}) {
                const std::string_view number = column ? cell(*column) : std::string_view();
                if (number.empty()) {
                    continue;
                }
                // The length is tested before toNumber runs, which keeps the number within int;
                // 32767 is the top of the 16-bit field.
                if (!allDigits(number) || number.size() > 5 || toNumber(number) > 32767) {
                    cellFault(kLoadDataCorrupted, line, *column, quote(number) + " is not a whole number");
                    reproducibilityRead = false;
                    break;
                }
                *field = static_cast<std::int16_t>(toNumber(number));
            }
            if (!reproducibilityRead) {
                continue;
            }
            // The reading after the morning markers, before the evening ones.
            auto place = std::find_if(rowEvents.begin(), rowEvents.end(),
                                      [&](const RecordEvent& e) { return rankOf(e.kind) > 2; });
            // With wake, reliever and bed in the row, the reading lands between wake and reliever.
            // If nothing ranks after it, place is the end and it is appended.
            rowEvents.insert(place, reading);
        }
        for (const RecordEvent& event : rowEvents) {
            emitted.push_back({event, line});
        }
    }
    // With 53 faults the list holds 50 lines and this one says 3 more.
    if (faultCount > kMostFaultLines) {
        result.faults.push_back("... and " + std::to_string(faultCount - kMostFaultLines) + " more faults");
    }

    // Rows out of time order are sorted (same times keep their row order).
    std::optional<int> firstOutOfOrder;
    for (std::size_t i = 1; i < emitted.size(); ++i) {
        // The search runs before sorting, since the line to name is the first whose time lies
        // before its predecessor's. Equal times do not count.
        if (earlier(emitted[i].event.time, emitted[i - 1].event.time)) {
            firstOutOfOrder = emitted[i].line;
            break;
        }
    }
    if (firstOutOfOrder) {
        // Stable, so the rank order given to the events of one row survives among equal times.
        std::stable_sort(emitted.begin(), emitted.end(), [](const Emitted& a, const Emitted& b) {
            return earlier(a.event.time, b.event.time);
        });
        result.notes.push_back("Rows out of time order were sorted (the first at line " +
                               std::to_string(*firstOutOfOrder) + ")");
    }
    // Exact duplicates (same time, kind and value) are dropped. They lie
    // side by side after sorting, or among the events of one time.
    std::vector<Emitted> kept;
    kept.reserve(emitted.size());
    std::vector<std::string> duplicateLines;
    for (const Emitted& candidate : emitted) {
        bool duplicate = false;
        // Goes back through the kept events of the same time, not just the last one: with a
        // reading of 410, a bed mark and the 410 again at 08:00, the search steps over the mark.
        for (auto other = kept.rbegin(); other != kept.rend() && other->event.time == candidate.event.time;
             ++other) {
            // The reproducibility fields are not compared; the earlier entry stays with its own.
            if (other->event.kind == candidate.event.kind && other->event.value == candidate.event.value) {
                duplicate = true;
                if (duplicateLines.size() < 10) {
                    duplicateLines.push_back("line " + std::to_string(candidate.line) + " repeats line " +
                                             std::to_string(other->line));
                }
                break;
            }
        }
        if (duplicate) {
            ++result.duplicatesDropped;
        } else {
            kept.push_back(candidate);
        }
    }
    if (result.duplicatesDropped > 0) {
        std::string note = std::to_string(result.duplicatesDropped) + " duplicate " +
                           (result.duplicatesDropped == 1 ? "entry" : "entries") + " dropped (";
        for (std::size_t i = 0; i < duplicateLines.size(); ++i) {
            note += (i ? ", " : "") + duplicateLines[i];
        }
        // With 12 duplicates, ten are listed and ", ..." stands for the other two.
        note += result.duplicatesDropped > static_cast<int>(duplicateLines.size()) ? ", ...)" : ")";
        result.notes.push_back(note);
    }
    for (const Emitted& e : kept) {
        result.events.push_back(e.event);
    }
    // Adds a line without setting a flag; ok still comes out false because events is empty.
    if (result.flags == 0 && result.events.empty()) {
        // Else the report would list nothing at all.
        result.faults.push_back("Line " + std::to_string(headerLine) +
                                ": no readings or markers in the rows after the header row");
    }
    result.ok = result.flags == 0 && !result.events.empty();
    return result;
}

}  // namespace vanto
