#pragma once
// The generic reader behind record files and meter imports: it opens a file,
// runs a format's header check and line rule, validates every reading (time,
// date, order) and collects them with the load error flags.
//
// Formats plug in by their code: the record file (code 0) is built in; the
// meter and incremental-hour formats register their rules with
// registerFormatRules(code, factory) from their own library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto {

enum class ReaderFormat : int {
    RecordFile = 0,
    IncrementalHour = 1,
    SuMergVm2 = 2,
    DssPef = 4,
    MicroMedical = 7,
    CanadianData = 9,
};

// Load error flags, a bit set.
enum LoadFlag : unsigned {
    kLoadSequenceError = 1,   // an event dated before the previous one
    kLoadTimeError = 2,       // an event with an invalid time
    kLoadDateError = 4,       // an event with an invalid date
    kLoadDataCorrupted = 8,   // an unreadable line in a meter file
    kLoadInvalidHeader = 16,  // no file, an empty file or a bad header
};

// The header a reader fills; defaults before reading.
struct RecordHeader {
    CalendarDate firstDate;
    CalendarDate secondDate;
    std::string patientIdentifier = "Unknown";  // up to 15 characters
    std::string patientName = "Unknown";        // up to 29 characters
    std::int16_t predictedPef = 0;
    std::int16_t source = 0;
};

// Lines of a file's contents, without their CR LF / LF ends. With a length
// limit the rest of a longer line is skipped.
class LineReader {
public:
    explicit LineReader(std::string_view contents, std::size_t maxLength = 0)
        : m_contents(contents), m_maxLength(maxLength) {}
    // False at the end of the contents.
    bool next(std::string_view& line);
    bool atEnd() const { return m_position >= m_contents.size(); }
    // Lines handed out so far: the number of the last one.
    std::size_t lineNumber() const { return m_lineNumber; }
    // Whether the last line was longer than the limit and cut.
    bool lastLineCut() const { return m_lastLineCut; }

private:
    std::string_view m_contents;
    std::size_t m_maxLength;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
    bool m_lastLineCut = false;
};

// What one import carries between lines (formats use the fields they need).
struct ReaderState {
    CalendarDate today;                     // read when the import starts
    std::optional<CalendarDate> startDate;  // given by the user for formats without full dates
    std::optional<int> year;                // given by the user for formats whose lines hold no year
    int dayOffset = 0;                      // highest incremental-hour day offset so far
    RecordEvent working;                    // the reading under construction
    bool ready = false;                     // the line completed `working`
    std::optional<RecordEvent> waiting;     // a reading closed by a blow group
    bool blowGroupOpen = false;
    int bestBlow = 0;
    int secondBestBlow = 0;
    bool firstDataLine = true;
    std::vector<std::int16_t> numbers;  // scratch for ExtractIntegers
};

class FormatRules {
public:
    virtual ~FormatRules() = default;
    // The record source the format gives (record files: the header's own).
    virtual std::int16_t source() const = 0;
    // Longest line the format reads; 0 reads lines whole.
    virtual std::size_t maxLineLength() const { return 0; }
    // Whether a line that fails its rule raises "Data corrupted".
    virtual bool reportsFailedLines() const { return true; }
    // Whether lines that fail its rule, or are cut, are counted in
    // ReadOutcome::skippedLines.
    virtual bool countsSkippedLines() const { return false; }
    // Reads and checks the header lines; false fails the file (flag 16).
    virtual bool readHeader(LineReader& lines, RecordHeader& header, ReaderState& state) = 0;
    // One data line: sets state.ready and/or state.waiting; false when the line fails.
    virtual bool readLine(std::string_view line, ReaderState& state) = 0;
    // After the last line: may hand over a reading still being built (a blow
    // group the file ends in) through state.ready or state.waiting.
    virtual void endOfFile(ReaderState&) {}
};

using FormatRulesFactory = std::unique_ptr<FormatRules> (*)();

// Registers (or replaces) the rules of a format code.
void registerFormatRules(ReaderFormat format, FormatRulesFactory factory);
// The rules of a code, or nullptr when none are registered.
std::unique_ptr<FormatRules> makeFormatRules(ReaderFormat format);

struct ReadOutcome {
    bool ok = false;  // header valid, something after it, no flag
    unsigned flags = 0;
    bool headerValid = false;
    bool linesAfterHeader = false;
    RecordHeader header;
    std::vector<RecordEvent> events;  // accepted events in file order
    // Said before the load report: why the file could not be read at all,
    // or that it holds nothing after its header.
    std::string error;
    // Lines that could not be read (or were cut), and the first of them
    // (line 1 is the first line of the file); formats that count them only.
    std::size_t skippedLines = 0;
    std::size_t firstSkippedLine = 0;
    // The first line whose event's time lies before the one before it on the
    // same date; 0 when none does.
    std::size_t firstBackwardsLine = 0;
    explicit operator bool() const { return ok; }
};

// Reads contents already in memory.
ReadOutcome readGenericContents(std::string_view contents, ReaderFormat format, ReaderState& state);
// Reads a file; a file that cannot be opened sets flag 16.
ReadOutcome readGenericFile(const std::string& path, ReaderFormat format, ReaderState& state);
// The same, handing each accepted event to `sink` (in file order) instead of
// collecting it in ReadOutcome::events.
using EventSink = std::function<void(const RecordEvent&)>;
ReadOutcome readGenericContents(std::string_view contents, ReaderFormat format, ReaderState& state,
                                const EventSink& sink);
ReadOutcome readGenericFile(const std::string& path, ReaderFormat format, ReaderState& state,
                            const EventSink& sink);

}  // namespace vanto
