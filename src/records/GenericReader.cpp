/*
 * Turns the text of a record or meter file into checked events. The rules for the format consume
 * the header from a LineReader, then get the remaining lines one at a time. What a line completes
 * travels through ReaderState to ReadingValidator, which raises flags and either stores the event
 * or hands it to a sink. All reads share one loop, and a null sink pointer means collect.
 */
#include "records/GenericReader.h"

#include <climits>
#include <cstring>
#include <map>

#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

// For "ab\r\ncd" the LF is at 3 and the CR at 2, so the line is "ab" and the position becomes 4. A
// final line end yields no extra empty line, but blank lines are handed out and counted. The view
// points into the caller's buffer, which must outlive it.
bool LineReader::next(std::string_view& line) {
    if (m_position >= m_contents.size()) {
        return false;
    }
    // CR LF, LF and a lone CR all end a line.
    const char* begin = m_contents.data() + m_position;
    const std::size_t left = m_contents.size() - m_position;
    const void* newline = std::memchr(begin, '\n', left);
    std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : left;
    if (const void* cr = std::memchr(begin, '\r', length)) {
        length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    }
    std::size_t end = m_position + length;
    line = m_contents.substr(m_position, end - m_position);
    ++m_lineNumber;
    m_lastLineCut = m_maxLength > 0 && line.size() > m_maxLength;
    if (m_lastLineCut) {
        line = line.substr(0, m_maxLength);
    }
    // Moves to the end of the whole line, not of the cut one; otherwise the tail of a long line
    // would come back as another line.
    m_position = end;
    if (m_position < m_contents.size()) {
        if (m_contents[m_position] == '\r' && m_position + 1 < m_contents.size() &&
            m_contents[m_position + 1] == '\n') {
            m_position += 2;
        } else {
            m_position += 1;
        }
    }
    return true;
}

namespace {

std::map<int, FormatRulesFactory>& registry() {
    // Built on first use, so libraries may register from static initialisers whatever order those
    // run in.
    static std::map<int, FormatRulesFactory> factories;
    return factories;
}

// Checks one reading and keeps it when its time and date are valid.
class ReadingValidator {
public:
    ReadingValidator(ReadOutcome& outcome, const EventSink* sink)
        : m_flags(outcome.flags),
          m_events(outcome.events),
          m_firstBackwardsLine(outcome.firstBackwardsLine),
          m_sink(sink) {}

    // An event needs both a valid time and a valid date to get through. One dated too early raises
    // a flag but is kept, and one rejected for its time still sets the day the next is compared
    // with.
    void check(const RecordEvent& event, std::size_t lineNumber) {
        const EventTime& t = event.time;
        // IsValidTime, spelt out: this runs once per line of every file.
        bool timeValid =
            t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
        // Events come in runs of the same date; remember the last one worked out.
        if (t.day != m_cachedDate.day || t.month != m_cachedDate.month || t.year != m_cachedDate.year) {
            m_cachedDate = CalendarDate{t.day, t.month, t.year};
            m_cachedDayNumber = DayNumberOf(t.day, t.month, t.year);
        }
        const std::optional<DayNumber>& dayNumber = m_cachedDayNumber;
        if (!timeValid) {
            m_flags |= kLoadTimeError;
        }
        // With days 100, invalid, 50, the 50 raises no sequence error because it is compared with
        // 0; the date flag is already set by then.
        if (!dayNumber) {
            m_flags |= kLoadDateError;
        } else if (*dayNumber < m_previousDay) {
            m_flags |= kLoadSequenceError;
        }
        // An invalid date counts as day 0 for the next comparison.
        m_previousDay = dayNumber.value_or(0);
        if (timeValid && dayNumber) {
            // Allowed, but worth a word: usually a typing slip.
            const int secondOfDay = t.hour * 3600 + t.minute * 60 + t.second;
            // Only accepted events are compared: after 08:30 (second 30600), 08:00 on the same
            // date (second 28800) records its line without raising a flag.
            if (*dayNumber == m_lastAcceptedDay && secondOfDay < m_lastAcceptedSecond &&
                m_firstBackwardsLine == 0) {
                m_firstBackwardsLine = lineNumber;
            }
            m_lastAcceptedDay = *dayNumber;
            m_lastAcceptedSecond = secondOfDay;
            if (m_sink) {
                (*m_sink)(event);
            } else {
                m_events.push_back(event);
            }
        }
    }

private:
    unsigned& m_flags;
    std::vector<RecordEvent>& m_events;
    std::size_t& m_firstBackwardsLine;
    const EventSink* m_sink;
    // The lowest value, so the first event cannot count as out of sequence.
    DayNumber m_previousDay = INT32_MIN;
    DayNumber m_lastAcceptedDay = INT32_MIN;
    int m_lastAcceptedSecond = 0;
    CalendarDate m_cachedDate{-1, -1, -1};
    std::optional<DayNumber> m_cachedDayNumber;
};

}  // namespace

void registerFormatRules(ReaderFormat format, FormatRulesFactory factory) {
    registry()[static_cast<int>(format)] = factory;
}

std::unique_ptr<FormatRules> makeFormatRules(ReaderFormat format) {
    auto found = registry().find(static_cast<int>(format));
    // A registered factory wins over the built-in record file rules; a null one counts as not
    // registered.
    if (found != registry().end() && found->second) {
        return found->second();
    }
    if (format == ReaderFormat::RecordFile) {
        return makeRecordFileRules();
    }
    return nullptr;
}

namespace {

ReadOutcome readContents(std::string_view contents, ReaderFormat format, ReaderState& state,
                         const EventSink* sink) {
    ReadOutcome outcome;
    std::unique_ptr<FormatRules> rules = makeFormatRules(format);
    if (!rules) {
        outcome.flags |= kLoadInvalidHeader;
        return outcome;
    }
    // Set before the header is read, so that rules whose header names a source can overwrite it.
    outcome.header.source = rules->source();
    LineReader lines(contents, rules->maxLineLength());
    if (!rules->readHeader(lines, outcome.header, state)) {
        outcome.flags |= kLoadInvalidHeader;
        return outcome;
    }
    outcome.headerValid = true;
    // A header with nothing after it leaves ok false without raising a flag, so flags alone do not
    // tell success.
    if (lines.atEnd()) {
        return outcome;
    }
    outcome.linesAfterHeader = true;
    if (!sink) {
        // About one event per 25 characters in record files.
        outcome.events.reserve(contents.size() / 25);
    }
    ReadingValidator validator(outcome, sink);
    const bool countsSkipped = rules->countsSkippedLines();
    std::string_view line;
    while (lines.next(line)) {
        state.ready = false;
        state.waiting.reset();
        state.working.reproducibilityValue = 5;
        const bool read = rules->readLine(line, state);
        if (!read && rules->reportsFailedLines()) {
            outcome.flags |= kLoadDataCorrupted;
        }
        // A cut line counts as skipped even when its rule accepted the shortened text, and its
        // event is still checked below.
        if (countsSkipped && (!read || lines.lastLineCut())) {
            if (outcome.skippedLines++ == 0) {
                outcome.firstSkippedLine = lines.lineNumber();
            }
        }
        // The waiting event goes first: when a line yields both, it precedes the working one in
        // the events and in the sequence check.
        if (state.waiting) {
            validator.check(*state.waiting, lines.lineNumber());
        }
        if (state.ready) {
            validator.check(state.working, lines.lineNumber());
        }
    }
    // The last line's events were already checked; left set, they would be added a second time.
    state.ready = false;
    state.waiting.reset();
    rules->endOfFile(state);
    if (state.waiting) {
        validator.check(*state.waiting, lines.lineNumber());
    }
    if (state.ready) {
        validator.check(state.working, lines.lineNumber());
    }
    outcome.ok = outcome.flags == 0;
    return outcome;
}

}  // namespace

ReadOutcome readGenericContents(std::string_view contents, ReaderFormat format, ReaderState& state) {
    return readContents(contents, format, state, nullptr);
}

ReadOutcome readGenericContents(std::string_view contents, ReaderFormat format, ReaderState& state,
                                const EventSink& sink) {
    return readContents(contents, format, state, &sink);
}

namespace {

ReadOutcome readFile(const std::string& path, ReaderFormat format, ReaderState& state,
                     const EventSink* sink) {
    files::ReadResult read = files::readRegularFile(path);
    if (!read) {
        ReadOutcome outcome;
        outcome.flags = kLoadInvalidHeader;
        outcome.error = read.error;
        return outcome;
    }
    ReadOutcome outcome = readContents(read.contents, format, state, sink);
    if (outcome.headerValid && !outcome.linesAfterHeader) {
        outcome.error = path + ": no events after the header";
    }
    return outcome;
}

}  // namespace

ReadOutcome readGenericFile(const std::string& path, ReaderFormat format, ReaderState& state) {
    return readFile(path, format, state, nullptr);
}

ReadOutcome readGenericFile(const std::string& path, ReaderFormat format, ReaderState& state,
                            const EventSink& sink) {
    return readFile(path, format, state, &sink);
}

}  // namespace vanto
