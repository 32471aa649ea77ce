/*
 * Converts a PEF record to its text form and back, and builds load, save, companion naming and
 * file dialogs on top of that. Saving goes from SaveRecordFile to formatRecordFile, which produces
 * one header line plus one line per event, and then to writeFileAtomically. Loading goes through
 * readGenericFile, and RecordFileRules supplies the header and line parsing with the event in
 * progress held in ReaderState. Apart from its source field, a record is changed only after a read
 * succeeded: FreeEvents first, then the new events, then applyOutcome. Writer and reader depend on
 * the same columns, so a change to appendEventLine or formatHeaderLine needs its counterpart in
 * parseWriterLayout or parseHeaderLine.
 */
#include "records/RecordFile.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "records/DateText.h"
#include "records/ExtractIntegers.h"

namespace vanto {

namespace {

constexpr std::size_t kMaxRecordLineLength = 255;

// std::to_chars ignores the locale, so no grouping characters can get into the file. It writes no
// terminator, which is why the append is bounded by the returned end. Sixteen characters hold a
// 32-bit int with its sign.
void appendNumber(std::string& out, int value) {
    char buffer[16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Pads 0 to 9 only: 7 becomes "07", while 123 and negative values are written as they are. The
// fixed columns parseWriterLayout checks therefore hold only for fields from 0 to 99.
void appendTwoDigits(std::string& out, int value) {
    if (value >= 0 && value < 10) {
        out += '0';
    }
    appendNumber(out, value);
}

void appendFileDate(std::string& out, const EventTime& time) {
    appendTwoDigits(out, time.day);
    out += ' ';
    appendTwoDigits(out, time.month);
    out += ' ';
    // The year is not padded, so 1993 takes four columns and 93 takes two. parseHeaderLine allows
    // for both widths when it locates the identifier.
    appendNumber(out, time.year);
}

// A line break inside a header field would split the line in the file.
std::string singleLine(std::string_view text, std::size_t limit) {
    // Cutting comes first and each line break is replaced by exactly one blank, so the result is
    // never longer than limit. formatHeaderLine relies on that when it computes its padding.
    std::string field(text.substr(0, limit));
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return field;
}

// The writer pads the identifier field with spaces only.
bool isPadding(char c) {
    return c == ' ';
}

// Where the name starts when the tail is laid out as the writer lays it out:
// predicted PEF right after the identifier field, one blank, the source, one
// blank. npos otherwise.
std::size_t writerNameStart(std::string_view line, std::size_t predictedColumn) {
    // Returns the column after a run of one to five digits starting at the given column, or npos
    // for an empty or longer run. Five digits are enough for the largest 16-bit value, 32767. A
    // column at the end of the line counts as an empty run.
    auto digitRun = [&](std::size_t at) {
        std::size_t end = at;
        while (end < line.size() && text::isDigit(line[end])) {
            ++end;
        }
        return (end > at && end - at <= 5) ? end : std::string_view::npos;
    };
    // The test for column 0 must come first, because the last condition reads the character before
    // the column.
    if (predictedColumn == 0 || predictedColumn >= line.size() || line[predictedColumn - 1] != ' ') {
        return std::string_view::npos;
    }
    std::size_t afterPredicted = digitRun(predictedColumn);
    if (afterPredicted == std::string_view::npos || afterPredicted >= line.size() ||
        line[afterPredicted] != ' ') {
        return std::string_view::npos;
    }
    std::size_t afterSource = digitRun(afterPredicted + 1);
    if (afterSource == std::string_view::npos || afterSource >= line.size() || line[afterSource] != ' ') {
        return std::string_view::npos;
    }
    // With the predicted value at column 38, "80 0 Name" gives 40 after the first run and 42 after
    // the second, so the name starts at 43. If the line ends with that last blank, the result
    // equals the line length and the caller's substr yields an empty name.
    return afterSource + 1;
}

// Adapts the parsers here to the FormatRules interface. It keeps no state of its own: the event in
// progress and the number buffer live in the ReaderState passed in.
class RecordFileRules : public FormatRules {
public:
    std::int16_t source() const override { return 0; }
    std::size_t maxLineLength() const override { return kMaxRecordLineLength; }
    bool reportsFailedLines() const override { return false; }
    bool countsSkippedLines() const override { return true; }

    // Fails both when there is no first line and when that line does not parse. The caller's
    // header is assigned only on success, so a failed parse leaves it as it was.
    bool readHeader(LineReader& lines, RecordHeader& header, ReaderState&) override {
        std::string_view line;
        if (!lines.next(line)) {
            return false;
        }
        auto parsed = parseHeaderLine(line);
        if (!parsed) {
            return false;
        }
        header = *parsed;
        return true;
    }

    // Two results come out of this: state.ready says whether state.working holds an event, and the
    // return value says whether the line was acceptable. A blank line leaves ready false but
    // returns true, so it differs from a line that could not be parsed.
    bool readLine(std::string_view line, ReaderState& state) override {
        state.ready = parseEventLine(line, state.working, state.numbers) == EventLineResult::Event;
        return state.ready || text::isBlankLine(line);
    }
};

// Expects record.events to be emptied, or already replaced by the newly read chain, before the
// call; otherwise old events would stay in front of the new ones.
void applyOutcome(PefRecord& record, const ReadOutcome& outcome, const std::string& path) {
    // Appended in file order to the emptied chain (events read through a
    // sink are in it already), as AppendEvent would one by one; the end
    // copies and the cursor are set once.
    EventChain& chain = record.events;
    for (const RecordEvent& event : outcome.events) {
        chain.insert(chain.end(), event)->mark = 0;
    }
    // With no events there is no last element to point at, so the cursor, firstEvent and lastEvent
    // are not touched here.
    if (!chain.empty()) {
        chain.cursor = std::prev(chain.end());
        record.firstEvent = *chain.begin();
        record.lastEvent = *chain.cursor;
    }
    // Has to follow the insertion loop, since the statistics are to cover the complete chain.
    RecomputeStatistics(record);
    record.filePath = path;
    record.predictedPef = outcome.header.predictedPef;
    record.source = outcome.header.source;
    record.patientIdentifier = outcome.header.patientIdentifier;
    record.patientName = outcome.header.patientName;
}

// A specific error, when given, goes in front of the general report, separated by a CR. With flags
// 0 and no error the message consists of the heading and the path alone.
void showLoadReport(Prompter& prompter, const std::string& path, unsigned flags,
                    const std::string& error = {}) {
    prompter.beep();
    const std::string report = loadErrorMessage(path, flags);
    prompter.message(error.empty() ? report : error + "\r" + report, kLoadErrorCaption,
                     MessageIcon::Exclamation);
}

}  // namespace

// Writer -------------------------------------------------------------------

void appendEventLine(std::string& out, const RecordEvent& event) {
    const EventTime& t = event.time;
    appendFileDate(out, t);
    out += ' ';
    appendTwoDigits(out, t.hour);
    out += ' ';
    appendTwoDigits(out, t.minute);
    out += ' ';
    appendTwoDigits(out, t.second);
    out += ' ';
    appendTwoDigits(out, static_cast<int>(event.kind));
    if (event.kind == EventKind::Reading) {
        out += ' ';
        appendNumber(out, event.value);
        // A zero flag leaves out both fields, and the reader then fills in flag 0 and value 5. A
        // reading with flag 0 and some other reproducibility value therefore comes back with 5.
        if (event.reproducibilityFlag != 0) {
            out += ' ';
            appendNumber(out, event.reproducibilityFlag);
            out += ' ';
            appendNumber(out, event.reproducibilityValue);
        }
    }
}

std::string FormatEventLine(const RecordEvent& event) {
    std::string line;
    appendEventLine(line, event);
    return line;
}

std::string formatHeaderLine(const PefRecord& record, int source) {
    // The dates come from the ends of the chain in its own order, with no search for the earliest
    // or latest event. An empty chain falls back on the copies kept in the record.
    const RecordEvent& first = record.events.empty() ? record.firstEvent : *record.events.begin();
    const RecordEvent& last = record.events.empty() ? record.lastEvent : *std::prev(record.events.end());
    std::string identifier = singleLine(record.patientIdentifier, kPatientIdentifierLength);
    std::string line;
    appendFileDate(line, first.time);
    line += ' ';
    appendFileDate(line, last.time);
    line += ' ';
    line += identifier;
    // Fills the identifier up to its full width plus one separating blank, which puts the
    // predicted value in a fixed column. singleLine has limited the identifier's length, so the
    // unsigned subtraction cannot wrap.
    line.append(1 + kPatientIdentifierLength - identifier.size(), ' ');
    appendNumber(line, record.predictedPef);
    line += ' ';
    // The source is a parameter rather than record.source because SaveRecordFile writes a
    // different one for corrected files while the record itself is const.
    appendNumber(line, source);
    line += ' ';
    // The name goes last because it may contain blanks and digits; the reader takes it from its
    // start column to the end of the line, up to kPatientNameLength.
    line += singleLine(record.patientName, kPatientNameLength);
    return line;
}

std::string formatRecordFile(const PefRecord& record, int source) {
    std::string text;
    if (record.events.empty()) {
        return text;
    }
    // Only an estimate: "14 10 1993 07 05 00 05 560" with CR LF is 28 characters. Longer lines
    // merely cost a reallocation.
    text.reserve(64 + record.events.size() * 32);
    text += formatHeaderLine(record, source);
    text += "\r\n";
    for (const RecordEvent& event : record.events) {
        appendEventLine(text, event);
        text += "\r\n";
    }
    return text;
}

// Reader -------------------------------------------------------------------

std::optional<RecordHeader> parseHeaderLine(std::string_view line) {
    // Only the first six numbers are used here, as the two dates. Digits in the identifier or the
    // name may add more, so a larger count is no error.
    std::vector<std::int16_t> numbers = ExtractIntegers(line, false);
    if (numbers.size() < 6) {
        return std::nullopt;
    }
    RecordHeader header;
    // Years are kept as read. Event lines get 1900 added to a year below 100, but the header dates
    // do not.
    header.firstDate = {numbers[0], numbers[1], numbers[2]};
    header.secondDate = {numbers[3], numbers[4], numbers[5]};
    if (!IsValidDate(header.firstDate.day, header.firstDate.month, header.firstDate.year) ||
        !IsValidDate(header.secondDate.day, header.secondDate.month, header.secondDate.year)) {
        return std::nullopt;
    }
    // Two-digit years put the identifier four columns further left.
    bool shortYear = header.firstDate.year < 100;
    // Two dates with four-digit years and their blanks take 2 * (10 + 1) = 22 columns; with
    // two-digit years they take 2 * (8 + 1) = 18. The tail starts 15 columns after the identifier
    // in both cases, at the blank before the predicted value.
    std::size_t identifierStart = shortYear ? 18 : 22;
    std::size_t tailStart = shortYear ? 33 : 37;
    if (line.size() > identifierStart) {
        // The field is padded with blanks; they are not part of the identifier.
        header.patientIdentifier =
            std::string(text::trimRight(line.substr(identifierStart, kPatientIdentifierLength), isPadding));
    }
    std::string_view tail = line.size() > tailStart ? line.substr(tailStart) : std::string_view();
    // Numbers are extracted again from the tail alone, so that digits in the identifier are not
    // mistaken for the predicted value or the source.
    std::vector<std::int16_t> tailNumbers = ExtractIntegers(tail, false);
    std::optional<std::string_view> name;
    // The count of numbers in the tail decides which fields exist. Without any, predictedPef and
    // source keep the defaults of RecordHeader and only a name is looked for.
    if (tailNumbers.empty()) {
        if (line.size() >= 40) {
            name = line.substr(38);
        }
    } else if (tailNumbers.size() == 1) {
        header.predictedPef = tailNumbers[0];
        if (line.size() >= 42) {
            name = line.substr(40);
        }
    } else if (tailNumbers.size() < 80) {
        header.predictedPef = tailNumbers[0];
        header.source = tailNumbers[1];
        // The fixed name columns only fit three-digit predicted values (and
        // 0); follow the writer's layout where the line has it, so a name
        // after a predicted PEF of 80 or 1000 keeps its first letter.
        std::size_t start = writerNameStart(line, tailStart + 1);
        if (start != std::string_view::npos) {
            name = line.substr(start);
        } else if (line.size() >= 44) {
            // From column 38, "560 0 " ends before column 44 and "0 0 " before column 42, hence
            // the two starts. The length test above covers the larger one, so substr cannot throw.
            name = line.substr(header.predictedPef >= 1 ? 44 : 42);
        }
    } else {
        return std::nullopt;
    }
    // A header line too short for its name column is still accepted; patientName then keeps its
    // default.
    if (name) {
        header.patientName = std::string(name->substr(0, kPatientNameLength));
    }
    return header;
}

namespace {

// The writer's own layout, "DD MM YYYY HH MM SS KK[ V[ F R]]", read without
// scanning for numbers: it gives what the number rule gives, and anything
// else goes to that rule.
bool parseWriterLayout(std::string_view line, RecordEvent& event) {
    const std::size_t size = line.size();
    // The date, time and kind fill columns 0 to 21, so this one check covers every fixed index
    // read below.
    if (size < 22) {
        return false;
    }
    const char* c = line.data();
    // A character below '0' gives a negative difference that turns into a large unsigned value, so
    // one comparison checks both ends of the range.
    auto digit = [c](std::size_t i) { return static_cast<unsigned>(c[i] - '0') <= 9u; };
    auto two = [c](std::size_t i) { return (c[i] - '0') * 10 + (c[i + 1] - '0'); };
    static constexpr std::size_t kDigitColumns[] = {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21};
    for (std::size_t i : kDigitColumns) {
        if (!digit(i)) {
            return false;
        }
    }
    if (c[2] != ' ' || c[5] != ' ' || c[10] != ' ' || c[13] != ' ' || c[16] != ' ' || c[19] != ' ') {
        return false;
    }
    // Runs of one to five digits, each after one blank, the last at the line end.
    int extra[3];
    int count = 0;
    std::size_t at = 22;
    while (at < size) {
        // In "14 10 1993 07 05 00 05 560 1 5" the blank at column 22 starts the run 560, and the
        // next two blanks start 1 and 5, giving count 3. A fourth run or another separator hands
        // the line to the number rule.
        if (count == 3 || c[at] != ' ') {
            return false;
        }
        std::size_t start = ++at;
        long value = 0;
        while (at < size && digit(at)) {
            if (at - start == 5) {
                return false;  // a sixth digit: the number rule splits the run
            }
            value = value * 10 + (c[at] - '0');
            ++at;
        }
        // An empty run means a doubled or trailing blank. The range check keeps the casts to
        // int16_t below from changing a value.
        if (at == start || value > 32767) {
            return false;
        }
        extra[count++] = static_cast<int>(value);
    }
    int kind = two(20);
    if (count == 0 && kind == static_cast<int>(EventKind::Reading)) {
        return false;  // the number rule decides about a reading without a value
    }
    int year = two(6) * 100 + two(8);
    // The event is first written here, after every check has passed, so a false return leaves it
    // unchanged for the number rule.
    EventTime& t = event.time;
    t.day = static_cast<std::int16_t>(two(0));
    t.month = static_cast<std::int16_t>(two(3));
    // "1993" is 19 * 100 + 93 and stays as it is; "0093" gives 93 and becomes 1993, as it does
    // under the number rule.
    t.year = static_cast<std::int16_t>(year < 100 ? year + 1900 : year);
    t.hour = static_cast<std::int16_t>(two(11));
    t.minute = static_cast<std::int16_t>(two(14));
    t.second = static_cast<std::int16_t>(two(17));
    event.mark = 0;
    if (count == 0) {
        event.kind = static_cast<EventKind>(kind);
        event.value = 0;
        event.reproducibilityFlag = 1;
        event.reproducibilityValue = 5;
    } else {
        // Once a value follows, the line is a reading whatever its kind column says.
        // parseEventLineByNumbers does the same, and the defaults for missing fields must also
        // stay equal in both functions.
        event.kind = EventKind::Reading;
        event.value = static_cast<std::int16_t>(extra[0]);
        event.reproducibilityFlag = static_cast<std::int16_t>(count >= 2 ? extra[1] : 0);
        event.reproducibilityValue = static_cast<std::int16_t>(count == 3 ? extra[2] : 5);
    }
    return true;
}

}  // namespace

namespace {

// What the number rule would read wrongly rather than not at all: a NUL
// byte, a signed number ("-5" would give 5) and a digit run that does not
// fit in 16 bits (it would be dropped or split, shifting the fields after it).
bool holdsUnreadableNumber(std::string_view line) {
    const std::size_t size = line.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = line[i];
        if (c == '\0') {
            return true;
        }
        if (!text::isDigit(c)) {
            // A sign counts only if a digit follows and no digit stands before it. So "14-10-1993"
            // passes with its hyphens as separators, while " -5" is rejected.
            const bool sign = (c == '-' || c == '+') && i + 1 < size && text::isDigit(line[i + 1]) &&
                              (i == 0 || !text::isDigit(line[i - 1]));
            if (sign) {
                return true;
            }
            ++i;
            continue;
        }
        long value = 0;
        std::size_t start = i;
        while (i < size && text::isDigit(line[i])) {
            // Stops at the sixth digit, leading zeros included: "000005" is rejected too. With at
            // most five digits accumulated, value cannot overflow and only the 16-bit limit is
            // left to check.
            if (i - start == 5) {
                return true;
            }
            value = value * 10 + (line[i] - '0');
            ++i;
        }
        if (value > 32767) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Fills the event from the extracted numbers by position, whatever the spacing or separators. The
// numbers vector is working space owned by the caller, so one buffer can serve many lines. All
// Skipped results are returned before the event is written.
EventLineResult parseEventLineByNumbers(std::string_view line, RecordEvent& event,
                                        std::vector<std::int16_t>& numbers) {
    // Has to run before the extraction: a dropped or split number changes the count and moves
    // later fields, which the count check alone might not notice.
    if (holdsUnreadableNumber(line)) {
        return EventLineResult::Skipped;
    }
    std::size_t count = ExtractIntegers(line, false, numbers);
    if (count < 7 || count > 10) {
        return EventLineResult::Skipped;
    }
    if (count == 7 && numbers[6] == static_cast<std::int16_t>(EventKind::Reading)) {
        // A reading without a value: keeping it as 0 l/min would distort
        // every statistic, so the line is skipped like any unreadable one.
        return EventLineResult::Skipped;
    }
    EventTime& t = event.time;
    t.day = numbers[0];
    t.month = numbers[1];
    t.year = numbers[2] < 100 ? static_cast<std::int16_t>(numbers[2] + 1900) : numbers[2];
    t.hour = numbers[3];
    t.minute = numbers[4];
    t.second = numbers[5];
    event.mark = 0;
    // Seven numbers are the date, the time and a kind, hence a marker. With 8 the last is the
    // value, with 9 the flag is added and with 10 the reproducibility value, so "... 05 560 1"
    // gives value 560, flag 1 and the default 5.
    if (count == 7) {
        event.kind = static_cast<EventKind>(numbers[6]);
        event.value = 0;
        event.reproducibilityFlag = 1;
        event.reproducibilityValue = 5;
    } else {
        event.kind = EventKind::Reading;
        event.value = numbers[7];
        event.reproducibilityFlag = count >= 9 ? numbers[8] : 0;
        event.reproducibilityValue = count == 10 ? numbers[9] : 5;
    }
    return EventLineResult::Event;
}

// The quick path handles lines as appendEventLine writes them for ordinary values; the rest gets
// the slower rule. Falling through is possible because a failed quick path has not modified the
// event.
EventLineResult parseEventLine(std::string_view line, RecordEvent& event,
                               std::vector<std::int16_t>& numbers) {
    if (parseWriterLayout(line, event)) {
        return EventLineResult::Event;
    }
    return parseEventLineByNumbers(line, event, numbers);
}

std::unique_ptr<FormatRules> makeRecordFileRules() {
    return std::make_unique<RecordFileRules>();
}

// Load ---------------------------------------------------------------------

std::string loadReportText(unsigned flags) {
    std::string text;
    if (flags & kLoadInvalidHeader) {
        text += " Invalid header";
    }
    if (flags & kLoadTimeError) {
        text += " Invalid time data\r";
    }
    if (flags & kLoadDateError) {
        text += " Invalid date data\r";
    }
    if (flags & kLoadSequenceError) {
        text += " Invalid sequence in date/time data\r";
    }
    if (flags & kLoadDataCorrupted) {
        text += " Data corrupted";
    }
    return text;
}

std::string loadErrorMessage(const std::string& path, unsigned flags) {
    return "The following errors were found when trying to load\rFile : " + path + "\r\r" +
           loadReportText(flags);
}

// A firstBackwardsLine of 0 stands for "none", since reported lines count from 1. Both kinds of
// warning can occur for the same file.
std::vector<std::string> loadWarnings(const std::string& path, const ReadOutcome& outcome) {
    std::vector<std::string> warnings;
    if (outcome.skippedLines == 1) {
        warnings.push_back(path + ": 1 line could not be read and was skipped (line " +
                           std::to_string(outcome.firstSkippedLine) + ")");
    } else if (outcome.skippedLines > 1) {
        warnings.push_back(path + ": " + std::to_string(outcome.skippedLines) +
                           " lines could not be read and were skipped (first at line " +
                           std::to_string(outcome.firstSkippedLine) + ")");
    }
    if (outcome.firstBackwardsLine != 0) {
        warnings.push_back(path + ": the time runs backwards within a day (first at line " +
                           std::to_string(outcome.firstBackwardsLine) + ")");
    }
    return warnings;
}

LoadResult loadRecordFromPath(PefRecord& record, const std::string& path) {
    // Uses the name found on disk if there is one, and that name becomes the record's path.
    // Otherwise the given path goes to the reader, whose outcome then carries the failure.
    std::string actual = files::findExisting(path).value_or(path);
    ReaderState state;
    // Events go straight into a chain of their own, which replaces the
    // record's only when the whole file loaded.
    EventChain chain;
    ReadOutcome outcome =
        readGenericFile(actual, ReaderFormat::RecordFile, state,
                        [&chain](const RecordEvent& event) { chain.insert(chain.end(), event); });
    LoadResult result;
    result.flags = outcome.flags;
    result.ok = outcome.ok;
    result.error = outcome.error;
    // Filled in for failed reads as well, but LoadRecordFile shows the warnings only when the load
    // succeeded.
    result.warnings = loadWarnings(actual, outcome);
    if (outcome.ok) {
        FreeEvents(record);
        // The chain must be in place before applyOutcome, which derives the cursor, the end copies
        // and the statistics from record.events.
        record.events = std::move(chain);
        applyOutcome(record, outcome, actual);
    } else {
        record.source = outcome.header.source;
    }
    return result;
}

// Picks the path, then the reader: the extension IH goes to the incremental-hour format and
// everything else to loadRecordFromPath. Messages to the user are shown here, which keeps
// loadRecordFromPath free of any prompting.
bool LoadRecordFile(PefRecord& record, bool ask, LoadContext& context) {
    std::string path = record.filePath;
    if (ask) {
        std::string directory = context.lastDirectory ? *context.lastDirectory : std::string();
        auto chosen = FileOpenDialog(context.prompter, directory, "*.vdf");
        if (!chosen) {
            record.source = -1;
            return false;
        }
        path = *chosen;
        // Remembered as soon as a file is chosen, so the next dialog opens there even if this load
        // fails.
        if (context.lastDirectory) {
            *context.lastDirectory = files::directoryOf(path);
        }
    }
    if (text::upper(files::extensionOf(path)) == "IH") {
        std::unique_ptr<FormatRules> rules = makeFormatRules(ReaderFormat::IncrementalHour);
        // Without rules for this format or without a way to ask for the date, control drops out of
        // the block and the file is read as an ordinary record file.
        if (rules && context.askStartDate) {
            auto startDate = context.askStartDate();
            // A cancelled date question shows the report without any error line and leaves the
            // record as it was, its source included.
            if (!startDate) {
                showLoadReport(context.prompter, path, 0);
                return false;
            }
            ReaderState state;
            // Must be set before the read, because readGenericFile receives the start date only
            // through the state.
            state.startDate = startDate;
            std::string actual = files::findExisting(path).value_or(path);
            ReadOutcome outcome = readGenericFile(actual, ReaderFormat::IncrementalHour, state);
            if (!outcome.ok) {
                record.source = outcome.header.source;
                showLoadReport(context.prompter, path, outcome.flags, outcome.error);
                return false;
            }
            FreeEvents(record);
            // No sink was passed to the reader here, so applyOutcome appends the events from
            // outcome.events. The path gets the extension VDF so that a later save in RecordPath
            // mode creates a record file instead of overwriting the IH file.
            applyOutcome(record, outcome, files::replaceExtension(actual, "VDF"));
            return true;
        }
    }
    LoadResult result = loadRecordFromPath(record, path);
    if (!result.ok) {
        showLoadReport(context.prompter, path, result.flags, result.error);
    } else if (!result.warnings.empty()) {
        // Warnings do not turn the load into a failure: they appear together in one information
        // message, separated by CR, and the function still returns true.
        std::string text;
        for (const std::string& warning : result.warnings) {
            text += (text.empty() ? "" : "\r") + warning;
        }
        context.prompter.message(text, kLoadErrorCaption, MessageIcon::Information);
    }
    return result.ok;
}

// Save ---------------------------------------------------------------------

SaveResult SaveRecordFile(const PefRecord& record, SaveMode mode, Prompter* prompter, FileSystem& system) {
    // Overrides the caller's mode, so a corrected record is not written to its plain record path
    // by a RecordPath save.
    if (record.source == kSourceCorrected) {
        mode = SaveMode::Corrected;
    }
    SaveResult result;
    if (mode == SaveMode::Corrected) {
        // An existing companion is looked up first, without regard to case, so that "a.vd1" is
        // rewritten rather than joined by a second file "a.VD1" where the file system tells them
        // apart.
        result.path = findCompanionFile(record, ".VD1").value_or(CompanionPath(record, ".VD1"));
    } else {
        result.path = record.filePath;
    }
    int source = mode == SaveMode::Corrected ? static_cast<int>(kSourceCorrected) : record.source;
    // The record is const, so its filePath and source do not follow a corrected save; a caller
    // that needs the new location takes it from result.path.
    WriteResult written = writeFileAtomically(result.path, formatRecordFile(record, source), system);
    result.ok = written.ok;
    result.error = written.error;
    if (!result.ok && prompter) {
        prompter->message(unableToSaveMessage(result.path, result.error), "Save", MessageIcon::Exclamation);
    }
    return result;
}

// Companion files ------------------------------------------------------------

std::string CompanionPath(const std::string& recordPath, std::string_view extension) {
    // The extension is appended as given and must bring its own dot.
    std::string path =
        files::join(files::directoryOf(recordPath), files::baseNameOf(recordPath) + std::string(extension));
    std::string wanted = text::upper(extension);
    // "A.VDF" and "A.VD1" share a base name and would otherwise share "A.SDF". With the suffix the
    // corrected record gets "A.SDF1", while other extensions, such as ".VD1" itself, are left
    // unchanged.
    if ((wanted == ".SDF" || wanted == ".ADF") &&
        files::extensionOf(recordPath).find('1') != std::string::npos) {
        path += '1';
    }
    return path;
}

std::string CompanionPath(const PefRecord& record, std::string_view extension) {
    return CompanionPath(record.filePath, extension);
}

std::optional<std::string> findCompanionFile(const PefRecord& record, std::string_view extension) {
    return files::findExisting(CompanionPath(record, extension));
}

// File dialogs ---------------------------------------------------------------

std::optional<std::string> FileOpenDialog(Prompter& prompter, const std::string& initialDirectory,
                                          const std::string& pattern, std::vector<FileFilter> filters) {
    FileDialogRequest request;
    request.title = "File Open";
    request.filters = std::move(filters);
    request.initialDirectory = initialDirectory;
    // The pattern is passed as the initial file name, so the dialog can start with a wildcard such
    // as "*.vdf" instead of a real name.
    request.initialName = pattern;
    request.mustExist = true;
    return prompter.openFile(request);
}

std::optional<std::string> FileOpenDialog(Prompter& prompter, const std::string& initialDirectory,
                                          const std::string& pattern) {
    // The filter only affects what the dialog offers. LoadRecordFile decides how to read the
    // chosen file by its extension.
    return FileOpenDialog(prompter, initialDirectory, pattern,
                          {{"VANTO (*.VDF)", "*.vdf"},
                           {"MM (*.txt)", "*.txt"},
                           {"Corrected PEF (*.VD1)", "*.vd1"},
                           {"Any (*.*)", "*.*"}});
}

std::optional<std::string> FileSaveAsDialog(Prompter& prompter, const std::string& initialDirectory,
                                            const std::string& name, std::vector<FileFilter> filters) {
    FileDialogRequest request;
    request.title = "File Save As";
    request.filters = std::move(filters);
    request.initialDirectory = initialDirectory;
    request.initialName = name;
    // A new name has to be allowed when saving, unlike in FileOpenDialog.
    request.mustExist = false;
    return prompter.saveFile(request);
}

std::optional<std::string> FileSaveAsDialog(Prompter& prompter, const std::string& initialDirectory,
                                            const std::string& name) {
    return FileSaveAsDialog(prompter, initialDirectory, name, {{"VANTO data", "*.vdf"}});
}

}  // namespace vanto
