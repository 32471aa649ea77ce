/*
 * Checks how records travel between disk and memory: single lines are formatted and parsed, whole
 * files are loaded with their faults and warnings, and records are saved and read back. Parsing a
 * line gives one event or a refusal; loading gathers the events, counts refused lines and replaces
 * the record's chain only if the load succeeds, with the cursor on the last event. Dialogs are
 * played by a scripted prompter, whose answers are queued before the call that asks. Tests that
 * create files use a temporary directory, so the fixtures stay as they are.
 */
#include "records/RecordFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "../support/FailingFileSystem.h"
#include "../support/TempDirectory.h"
#include "../support/TestEvents.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "records/ConfirmCloseRecord.h"
#include "support/ScriptedPrompter.h"

namespace vanto {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/records/" + name;
}

RecordEvent event(int day, int hour, int minute, EventKind kind, int value = 0) {
    RecordEvent e = test::recordEvent(test::eventTime(1993, 10, day, hour, minute), kind, value);
    if (kind != EventKind::Reading) {
        e.reproducibilityFlag = 1;  // as loading makes them
    }
    return e;
}

// A missing file reads as a marker text, so the comparison fails with a clear message instead of
// an exception.
std::string read(const std::string& path) {
    return files::readFile(path).value_or("<missing>");
}

// ASSERT_TRUE leaves only this helper; the calling test goes on after a failed write.
void write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(writeFileAtomically(path, text));
}

TEST(RecordFileWriterTest, EventLines) {
    // Date, time, a seconds field of 00 and a two-digit kind, then the value. A reading whose flag
    // is 0 ends there.
    EXPECT_EQ(FormatEventLine(event(14, 7, 5, EventKind::Reading, 560)), "14 10 1993 07 05 00 05 560");
    // A marker has flag 1 here, yet the line stops after the kind: seven numbers, which is how the
    // reader knows it again.
    EXPECT_EQ(FormatEventLine(event(4, 23, 0, EventKind::Bed)), "04 10 1993 23 00 00 02");
    RecordEvent flagged = event(14, 12, 30, EventKind::Reading, 520);
    flagged.reproducibilityFlag = 1;
    flagged.reproducibilityValue = 12;
    EXPECT_EQ(FormatEventLine(flagged), "14 10 1993 12 30 00 05 520 1 12");
}

TEST(RecordFileWriterTest, HeaderColumns) {
    PefRecord record;
    AppendEvent(record, event(14, 7, 5, EventKind::Reading, 560));
    AppendEvent(record, event(31, 7, 5, EventKind::Reading, 560));
    // lastEvent is a copy, so it and the event in the chain are changed together to keep the
    // record consistent.
    record.lastEvent.time.month = 12;
    LastEvent(record)->time.month = 12;
    record.patientIdentifier = "HPX 123/4646";
    record.predictedPef = 560;
    record.source = 1;
    record.patientName = "John Smith";
    std::string line = formatHeaderLine(record, record.source);
    // Dates take 21 characters and a space; the identifier is padded to 15, and another space
    // brings the predicted value to offset 22 + 15 + 1 = 38.
    EXPECT_EQ(line, "14 10 1993 31 12 1993 HPX 123/4646    560 1 John Smith");
    EXPECT_EQ(line.find("HPX"), 22u);  // column 23
    EXPECT_EQ(line.find("560"), 38u);  // column 39

    record.patientIdentifier = "ABCDEFGHIJKLMNOPQ";  // longer than the field
    record.patientName = std::string(40, 'n');
    // The source is an argument and need not be the record's own: the line says 5 while
    // record.source is still 1.
    line = formatHeaderLine(record, 5);
    // The identifier is cut to 15 characters and the name to 29, so an overlong identifier cannot
    // push the predicted value out of column 39.
    EXPECT_EQ(line, "14 10 1993 31 12 1993 ABCDEFGHIJKLMNO 560 5 " + std::string(29, 'n'));
}

TEST(RecordFileReaderTest, HeaderRules) {
    // The identifier is cut out by column, which is why ABCDEFGHIJ12345 keeps its digits. The
    // predicted value may have one to four digits, and the source and name follow it wherever it
    // ends. In the row without a source the fixed name column falls on the last digit of 560,
    // hence the name 0 Name. Two-digit years make each date two characters shorter, so the later
    // columns move left by four. Absent texts become Unknown and absent numbers 0.
    struct Case {
        const char* line;
        const char* identifier;
        int predicted, source;
        const char* name;
    } cases[] = {
        {"14 10 1993 31 12 1993 HPX 123/4646    560 1 John Smith", "HPX 123/4646", 560, 1, "John Smith"},
        {"14 10 1993 31 12 1993 HPX 123/4646    0 1 John Smith", "HPX 123/4646", 0, 1, "John Smith"},
        {"14 10 1993 31 12 1993 X1              80 1 John Smith", "X1", 80, 1, "John Smith"},
        {"14 10 1993 31 12 1993 X1              1000 1 John Smith", "X1", 1000, 1, "John Smith"},
        {"14 10 1993 31 12 1993 ABCDEFGHIJ12345 560 1 Smith 2nd", "ABCDEFGHIJ12345", 560, 1, "Smith 2nd"},
        // Layouts other than the writer's fall back on the fixed name columns.
        {"14 10 1993 31 12 1993 ID              560  1  Name here", "ID", 560, 1, "  Name here"},
        {"14 10 1993 31 12 1993 ID              560 Name", "ID", 560, 0, "0 Name"},
        {"14 10 1993 31 12 1993 ID              Only a name", "ID", 0, 0, "Only a name"},
        {"14 10 1993 31 12 1993 ID", "ID", 0, 0, "Unknown"},
        {"14 10 1993 31 12 1993", "Unknown", 0, 0, "Unknown"},
        {"14 10 93 31 12 93 HPX 1234        480 0 Old Layout", "HPX 1234", 480, 0, "Old Layout"},
    };
    for (const Case& c : cases) {
        auto header = parseHeaderLine(c.line);
        ASSERT_TRUE(header) << c.line;
        EXPECT_EQ(header->patientIdentifier, c.identifier) << c.line;
        EXPECT_EQ(header->predictedPef, c.predicted) << c.line;
        EXPECT_EQ(header->source, c.source) << c.line;
        EXPECT_EQ(header->patientName, c.name) << c.line;
    }
    auto header = parseHeaderLine(cases[0].line);
    EXPECT_EQ(header->firstDate, (CalendarDate{14, 10, 1993}));
    EXPECT_EQ(header->secondDate, (CalendarDate{31, 12, 1993}));

    std::string manyNumbers = "14 10 1993 31 12 1993 ID             ";
    for (int i = 0; i < 80; ++i) {
        manyNumbers += " 1";
    }
    for (std::string bad : {std::string("14 10 1993 31 12"), std::string("30 02 1993 31 12 1993 ID"),
                            std::string("14 10 1993 31 13 1993 ID"), manyNumbers}) {
        EXPECT_FALSE(parseHeaderLine(bad)) << bad;
    }
}

TEST(RecordFileReaderTest, EventLineRules) {
    // The count of numbers decides the form. Seven make a marker, which gets value 0 and flag 1;
    // eight make a reading whatever the kind code, so 03 420 is one; a ninth sets the flag and a
    // tenth the reproducibility value, which is otherwise 5. Kind 05 with seven numbers is
    // refused, as are six and eleven numbers. A two-digit year is added to 1900, so 05 means 1905.
    struct Case {
        const char* line;
        bool parsed;
        EventKind kind;
        int value, flag, reproducibility, year;
    } cases[] = {
        {"14 10 1993 07 05 00 01", true, EventKind::WakeUp, 0, 1, 5, 1993},
        {"14 10 1993 07 05 00 05 560", true, EventKind::Reading, 560, 0, 5, 1993},
        {"14 10 1993 07 05 00 03 420", true, EventKind::Reading, 420, 0, 5, 1993},  // 8 numbers: a reading
        {"14 10 1993 07 05 00 05 440 1", true, EventKind::Reading, 440, 1, 5, 1993},
        {"14 10 1993 07 05 00 05 520 1 12", true, EventKind::Reading, 520, 1, 12, 1993},
        {"14 10 93 07 05 00 02", true, EventKind::Bed, 0, 1, 5, 1993},
        {"14 10 05 07 05 00 02", true, EventKind::Bed, 0, 1, 5, 1905},
        {"14 10 1993 07 05 00 05", false, EventKind::Reading, 0, 0, 0, 0},  // a reading without a value
        {"14 10 1993 07 05 00", false, EventKind::Reading, 0, 0, 0, 0},
        {"14 10 1993 07 05 00 05 430 0 7 9", false, EventKind::Reading, 0, 0, 0, 0},
    };
    // One buffer serves all the lines, so numbers left from a longer line must not count towards
    // the next.
    std::vector<std::int16_t> scratch;
    for (const Case& c : cases) {
        RecordEvent e;
        EventLineResult result = parseEventLine(c.line, e, scratch);
        ASSERT_EQ(result == EventLineResult::Event, c.parsed) << c.line;
        if (!c.parsed) {
            continue;
        }
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.value, c.value) << c.line;
        EXPECT_EQ(e.reproducibilityFlag, c.flag) << c.line;
        EXPECT_EQ(e.reproducibilityValue, c.reproducibility) << c.line;
        EXPECT_EQ(e.time.year, c.year) << c.line;
    }
}

TEST(RecordFileReaderTest, QuickPathAgreesWithTheNumberRule) {
    // The last line's digit run is far longer than a number may be: reading it
    // must not overflow on the way.
    const char* lines[] = {
        "14 10 1993 07 05 00 01",
        "14 10 1993 07 05 00 05",
        "14 10 0093 07 05 00 02",
        "14 10 1993 07 05 00 05 560",
        "14 10 1993 07 05 00 03 420",
        "14 10 1993 07 05 00 05 520 1 12",
        "14 10 1993 07 05 00 05 440 1",
        "14 10 1993 07 05 00 05 32767",
        "14 10 1993 07 05 00 05 32768",
        "14 10 1993 07 05 00 05 123456",
        "14 10 1993 07 05 00 05 560 ",
        "14 10 1993 07 05 00 05  560",
        "14 10 1993 07 05 00 05 1 2 3 4",
        "14 10 1993 07 05 00 99",
        "99 99 9999 99 99 99 99 99999",
        "14-10-1993 07:05:00 05 560",
        "14 10 1993 07 05 00 05 560x",
        "14 10 1993 07 05 00 05 00560",
        "14 10 1993 07 05 00 05 500222222222222222222222 1 12",
    };
    std::vector<std::int16_t> scratch;
    for (const char* line : lines) {
        RecordEvent quick, slow;
        EventLineResult quickResult = parseEventLine(line, quick, scratch);
        // The general parser is the reference: the quick one has to accept and refuse the same
        // lines, among them 32767 and 32768 on either side of the 16-bit limit, doubled and
        // trailing spaces, hyphens between the dates and leading zeros.
        EventLineResult slowResult = parseEventLineByNumbers(line, slow, scratch);
        ASSERT_EQ(quickResult, slowResult) << line;
        if (quickResult == EventLineResult::Event) {
            EXPECT_EQ(quick, slow) << line;
        }
    }
}

TEST(RecordFileLoadTest, GoodFileInEveryLineEndStyle) {
    for (const char* name : {"good.vdf", "lf_only.vdf", "cr_only.vdf", "no_final_line_end.vdf"}) {
        PefRecord record;
        LoadResult result = loadRecordFromPath(record, fixture(name));
        ASSERT_TRUE(result.ok) << name;
        EXPECT_EQ(result.flags, 0u);
        EXPECT_EQ(record.events.size(), 10u) << name;
        EXPECT_EQ(record.patientIdentifier, "HPX 123/4646");
        EXPECT_EQ(record.patientName, "John Smith");
        EXPECT_EQ(record.predictedPef, 560);
        EXPECT_EQ(record.source, 1);
        EXPECT_EQ(record.filePath, fixture(name));
        // Loading has already worked out the statistics: of ten events four are readings, and no
        // call to RecomputeStatistics is needed here.
        EXPECT_EQ(record.pefCount, 4);
        EXPECT_EQ(record.pefSum, 560 + 520 + 500 + 555);
        EXPECT_EQ(record.pefMinimum, 500);
        EXPECT_EQ(record.lastEvent.value, 555);
        EXPECT_EQ(record.firstEvent.kind, EventKind::WakeUp);
        EXPECT_EQ(formatRecordFile(record, record.source), read(fixture("good.vdf"))) << name;
    }
}

TEST(RecordFileLoadTest, SkippedAndCutLines) {
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, fixture("skipped_lines.vdf")).ok);
    std::vector<int> values;
    for (const RecordEvent& e : record.events) {
        values.push_back(e.value);
        EXPECT_EQ(e.kind, EventKind::Reading);
    }
    EXPECT_EQ(values, (std::vector<int>{420, 440, 450}));
    // The numbers beyond the 255th character of the last line are not read.
    EXPECT_EQ(LastEvent(record)->reproducibilityFlag, 0);
    // 5 is what a reading gets when its line has no tenth number.
    EXPECT_EQ(LastEvent(record)->reproducibilityValue, 5);
}

TEST(RecordFileLoadTest, UnreadableLinesAreCountedAndNamed) {
    const std::string header = "14 10 1993 14 10 1993 SKIP          560 1 Skipped Lines\r\n";
    const std::string good = "14 10 1993 07 05 00 05 420\r\n";
    struct Case {
        const char* name;
        // A std::string, since one body holds a NUL byte: its length, 29, is given because a plain
        // literal would end at the NUL, and the literal is split after \0 because \050 would be
        // read as one octal escape.
        std::string body;
        // 0 in firstSkipped and backwards means that no such line was found. A line that is cut
        // counts twice, as an event and as skipped, so that case has 2 events and 1 skipped line.
        // Lines whose time runs backwards are kept, and the first of them is named.
        std::size_t events, skipped, firstSkipped, backwards;
    } cases[] = {
        {"clean", good + "14 10 1993 08 05 00 05 430\r\n", 2, 0, 0, 0},
        {"blank lines are no fault", good + "\r\n   \r\n", 1, 0, 0, 0},
        {"no event form", good + "a line of text\r\n14 10 1993 07 05 00\r\n", 1, 2, 3, 0},
        {"more than 10 numbers", good + "14 10 1993 07 06 00 05 430 0 7 9 11\r\n", 1, 1, 3, 0},
        {"reading without value", "14 10 1993 07 07 00 05\r\n" + good, 1, 1, 2, 0},
        {"value beyond 16 bits", good + "14 10 1993 08 00 00 05 40000\r\n", 1, 1, 3, 0},
        {"six digits", good + "14 10 1993 08 00 00 05 123456\r\n", 1, 1, 3, 0},
        {"minus sign", good + "14 10 1993 08 00 00 05 -5\r\n", 1, 1, 3, 0},
        {"plus sign", good + "14 10 1993 08 00 00 05 +500\r\n", 1, 1, 3, 0},
        {"dashes between dates are no sign", "14-10-1993 07:05:00 05 560\r\n", 1, 0, 0, 0},
        {"NUL byte",
         good + std::string("14 10 1993 08 00 00 05 4\0"
                            "50\r\n",
                            29),
         1, 1, 3, 0},
        {"over-long line is cut", good + "14 10 1993 08 00 00 05 450" + std::string(300, ' ') + "\r\n", 2, 1,
         3, 0},
        {"time backwards within a day", good + "14 10 1993 06 00 00 05 430\r\n14 10 1993 05 00 00 05 430\r\n",
         3, 0, 0, 3},
        {"next day is not backwards", good + "15 10 1993 06 00 00 05 430\r\n", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ReaderState state;
        ReadOutcome outcome = readGenericContents(header + c.body, ReaderFormat::RecordFile, state);
        EXPECT_EQ(outcome.events.size(), c.events) << c.name;
        EXPECT_EQ(outcome.skippedLines, c.skipped) << c.name;
        EXPECT_EQ(outcome.firstSkippedLine, c.firstSkipped) << c.name;
        EXPECT_EQ(outcome.firstBackwardsLine, c.backwards) << c.name;
        // None of these faults sets a load error flag; they lead to warnings, not to a failed
        // load.
        EXPECT_EQ(outcome.flags, 0u) << c.name;
    }
}

TEST(RecordFileLoadTest, LoadWarningsNameTheFile) {
    testing::TempDirectory directory;
    const std::string path = directory.path() + "/1.VDF";
    write(path,
          "14 10 1993 14 10 1993 SKIP          560 1 Skipped Lines\r\n"
          "14 10 1993 07 05 00 05 420\r\nxx\r\n14 10 1993 06 05 00 05 -5\r\n14 10 1993 06 05 00 05 400\r\n");
    PefRecord record;
    LoadResult result = loadRecordFromPath(record, path);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.warnings, (std::vector<std::string>{
                                   path + ": 2 lines could not be read and were skipped (first at line 3)",
                                   path + ": the time runs backwards within a day (first at line 5)"}));
    write(path,
          "14 10 1993 14 10 1993 SKIP          560 1 Skipped Lines\r\n14 10 1993 07 05 00 05 420\r\nxx\r\n");
    EXPECT_EQ(loadRecordFromPath(record, path).warnings,
              std::vector<std::string>{path + ": 1 line could not be read and was skipped (line 3)"});
}

TEST(RecordFileLoadTest, TwoDigitYears) {
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, fixture("two_digit_year.vdf")).ok);
    EXPECT_EQ(record.patientIdentifier, "HPX 1234");
    EXPECT_EQ(record.patientName, "Old Layout");
    EXPECT_EQ(record.predictedPef, 480);
    EXPECT_EQ(record.firstEvent.time.year, 1993);
}

TEST(RecordFileLoadTest, FailuresAndTheirFlags) {
    struct Case {
        const char* name;
        unsigned flags;
        const char* report;
    } cases[] = {
        {"all_faults.vdf", kLoadTimeError | kLoadDateError | kLoadSequenceError,
         " Invalid time data\r Invalid date data\r Invalid sequence in date/time data\r"},
        {"sequence_only.vdf", kLoadSequenceError, " Invalid sequence in date/time data\r"},
        {"empty.vdf", kLoadInvalidHeader, " Invalid header"},
        {"bad_header.vdf", kLoadInvalidHeader, " Invalid header"},
        {"no_such_file.vdf", kLoadInvalidHeader, " Invalid header"},
        {"header_only.vdf", 0, ""},
    };
    for (const Case& c : cases) {
        PefRecord record;
        record.source = 3;
        LoadResult result = loadRecordFromPath(record, fixture(c.name));
        // header_only.vdf fails without a flag, so a caller has to look at ok and not at flags
        // alone.
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.flags, c.flags) << c.name;
        EXPECT_EQ(loadReportText(result.flags), c.report) << c.name;
        EXPECT_TRUE(record.events.empty()) << c.name;
    }
    // 31 sets five flags at once. The texts are joined in a fixed order, and the carriage returns
    // are part of them; the first and the last have none.
    EXPECT_EQ(
        loadReportText(31),
        " Invalid header Invalid time data\r Invalid date data\r Invalid sequence in date/time data\r Data "
        "corrupted");
    EXPECT_EQ(loadErrorMessage("/x/1.VDF", kLoadDateError),
              "The following errors were found when trying to load\rFile : /x/1.VDF\r\r Invalid date data\r");
}

TEST(RecordFileLoadTest, SequenceComparesDatesOnly) {
    testing::TempDirectory dir;
    // Day and month both fall from the first event to the second while the year rises, so a
    // comparison that did not put the year first would report a fault.
    write(dir / "a.vdf",
          "31 12 1993 01 01 1994 A               0 0 A\r\n"
          "31 12 1993 23 00 00 05 400\r\n"
          "01 01 1994 08 00 00 05 400\r\n"
          "01 01 1994 07 00 00 05 400\r\n");  // earlier time, same date: no fault
    PefRecord record;
    EXPECT_TRUE(loadRecordFromPath(record, dir / "a.vdf").ok);
}

TEST(RecordFileLoadTest, LoadRecordFileWithPrompter) {
    ScriptedPrompter prompter;
    std::string lastDirectory = "/start";
    // The directory is passed by pointer because it works both ways: it opens the dialog at /start
    // and, after a choice, takes the directory of the chosen file.
    LoadContext context{prompter, &lastDirectory, {}};

    PefRecord cancelled;
    // No path means that the user cancelled: the load returns false, shows no message and leaves
    // source at -1.
    prompter.expectOpenFile(std::nullopt);
    EXPECT_FALSE(LoadRecordFile(cancelled, true, context));
    EXPECT_EQ(cancelled.source, -1);
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].request.title, "File Open");
    EXPECT_EQ(prompter.calls[0].request.initialDirectory, "/start");
    EXPECT_EQ(prompter.calls[0].request.initialName, "*.vdf");
    ASSERT_EQ(prompter.calls[0].request.filters.size(), 4u);
    EXPECT_EQ(prompter.calls[0].request.filters[2].description, "Corrected PEF (*.VD1)");

    PefRecord chosen;
    prompter.expectOpenFile(fixture("good.vdf"));
    EXPECT_TRUE(LoadRecordFile(chosen, true, context));
    EXPECT_EQ(lastDirectory, std::string(VANTO_FIXTURES_DIR) + "/records");
    EXPECT_EQ(chosen.events.size(), 10u);

    PefRecord faulty;
    faulty.filePath = fixture("all_faults.vdf");
    prompter.calls.clear();
    prompter.expectMessage(Answer::Ok);
    // With false the record's own filePath is used and no file dialog appears.
    EXPECT_FALSE(LoadRecordFile(faulty, false, context));
    // The beep comes before the message. 7 in the expected text combines the time, date and
    // sequence faults of this file.
    ASSERT_EQ(prompter.calls.size(), 2u);
    EXPECT_EQ(prompter.calls[0].kind, ScriptedPrompter::CallKind::Beep);
    EXPECT_EQ(prompter.calls[1].caption, "Opening data file");
    EXPECT_EQ(prompter.calls[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.calls[1].text, loadErrorMessage(fixture("all_faults.vdf"), 7));
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST(RecordFileLoadTest, FailedLoadLeavesTheChainAndGoodLoadReplacesIt) {
    PefRecord record;
    AppendEvent(record, event(1, 8, 0, EventKind::Reading, 333));
    // A failed load must not cost the user the events already in memory.
    EXPECT_FALSE(loadRecordFromPath(record, fixture("sequence_only.vdf")).ok);
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.events.begin()->value, 333);

    ASSERT_TRUE(loadRecordFromPath(record, fixture("good.vdf")).ok);
    EXPECT_EQ(record.events.size(), 10u);
    // Appending goes after the cursor, so leaving it on the last event makes the next append land
    // at the end.
    EXPECT_EQ(cursorEvent(record), LastEvent(record));
    EXPECT_EQ(EventIndexOf(record, LastEvent(record)), 9u);
}

TEST(RecordFileLoadTest, FindsFilesWhateverTheirCase) {
    testing::TempDirectory dir;
    fs::copy_file(fixture("good.vdf"), dir / "112.vdf");
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, dir / "112.VDF").ok);
    // filePath takes the spelling found on disk, not the one asked for, so that a later save goes
    // back to the same file.
    EXPECT_EQ(record.filePath, dir / "112.vdf");
}

TEST(RecordFileSaveTest, RoundTripKeepsEverything) {
    testing::TempDirectory dir;
    PefRecord record;
    record.filePath = dir / "7.VDF";
    record.patientIdentifier = "HPX 12/3 4";
    record.patientName = "Anne-Marie Featherstonehaugh-Smythe";  // cut to 29 when read
    record.predictedPef = 610;
    record.source = 1;
    AppendEvent(record, event(14, 6, 45, EventKind::WakeUp));
    AppendEvent(record, event(14, 6, 50, EventKind::Reading, 560));
    RecordEvent flagged = event(14, 12, 0, EventKind::Reading, 505);
    flagged.reproducibilityFlag = 1;
    flagged.reproducibilityValue = 12;
    AppendEvent(record, flagged);
    AppendEvent(record, event(14, 17, 0, EventKind::ReliefInhaler));
    AppendEvent(record, event(14, 22, 30, EventKind::Reading, 470));
    ASSERT_TRUE(SaveRecordFile(record, SaveMode::RecordPath).ok);
    const std::string start =
        "14 10 1993 14 10 1993 HPX 12/3 4      610 1 Anne-Marie Featherstonehaugh-\r\n"
        "14 10 1993 06 45 00 01\r\n";
    EXPECT_EQ(read(dir / "7.VDF").substr(0, start.size()), start);

    PefRecord loaded;
    ASSERT_TRUE(loadRecordFromPath(loaded, dir / "7.VDF").ok);
    EXPECT_EQ(loaded.patientIdentifier, record.patientIdentifier);
    EXPECT_EQ(loaded.patientName, "Anne-Marie Featherstonehaugh-");
    EXPECT_EQ(loaded.predictedPef, 610);
    EXPECT_EQ(loaded.source, 1);
    // Must stop here when the sizes differ, as the loop below walks both chains in step and could
    // run past the end of the original.
    ASSERT_EQ(loaded.events.size(), record.events.size());
    auto original = record.events.begin();
    for (const RecordEvent& e : loaded.events) {
        // The cast compares the events as plain RecordEvents, leaving out what the chain's own
        // element type may add.
        EXPECT_EQ(e, static_cast<const RecordEvent&>(*original++));
    }
    // A second cycle changes nothing at all.
    std::string first = read(dir / "7.VDF");
    ASSERT_TRUE(SaveRecordFile(loaded, SaveMode::RecordPath).ok);
    EXPECT_EQ(read(dir / "7.VDF"), first);
}

TEST(RecordFileSaveTest, EmptyRecordGivesEmptyFile) {
    testing::TempDirectory dir;
    PefRecord record;
    record.filePath = dir / "empty.VDF";
    // No events means no dates for a header, so nothing at all is written; such an empty file is
    // refused when loaded.
    ASSERT_TRUE(SaveRecordFile(record, SaveMode::RecordPath).ok);
    EXPECT_EQ(read(record.filePath), "");
}

TEST(RecordFileSaveTest, CorrectedRecordsGoToVd1) {
    testing::TempDirectory dir;
    PefRecord record;
    record.filePath = dir / "3.VDF";
    record.source = kSourceCorrected;
    AppendEvent(record, event(14, 8, 0, EventKind::Reading, 500));
    // The corrected source alone sends the file to .VD1, though the mode asks for the record's
    // path, so the uncorrected file is not overwritten.
    SaveResult saved = SaveRecordFile(record, SaveMode::RecordPath);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.path, dir / "3.VD1");
    EXPECT_FALSE(files::exists(dir / "3.VDF"));

    record.source = 1;
    // The mode can ask for the same: the file gets source 5, the record in memory keeps 1.
    ASSERT_TRUE(SaveRecordFile(record, SaveMode::Corrected).ok);
    PefRecord loaded;
    ASSERT_TRUE(loadRecordFromPath(loaded, dir / "3.VD1").ok);
    EXPECT_EQ(loaded.source, 5);
    EXPECT_EQ(record.source, 1);
}

TEST(RecordFileSaveTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    testing::TempDirectory dir;
    std::string path = dir / "1.VDF";
    write(path, "old contents");
    PefRecord record;
    record.filePath = path;
    AppendEvent(record, event(14, 8, 0, EventKind::Reading, 500));
    ScriptedPrompter prompter;
    prompter.expectMessage(Answer::Ok);
    // The disk fills up in the middle of the write.
    testing::FailingFileSystem full(testing::FailingFileSystem::Call::Write, ENOSPC);
    const SaveResult saved = SaveRecordFile(record, SaveMode::RecordPath, &prompter, full);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find(std::strerror(ENOSPC)), std::string::npos) << saved.error;
    // The new text goes to a temporary file first, so a failed write leaves the old one whole.
    EXPECT_EQ(read(path), "old contents");
    // The empty braces are the end iterator, so this counts the entries: 1.VDF alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file left";
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].text, "Unable to save " + path + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(prompter.calls[0].icon, MessageIcon::Exclamation);
}

TEST(RecordFileSaveTest, UnwritablePathIsReported) {
    PefRecord record;
    record.filePath = "/nonexistent-directory/for/sure/1.VDF";
    AppendEvent(record, event(14, 8, 0, EventKind::Reading, 500));
    ScriptedPrompter prompter;
    prompter.expectMessage(Answer::Ok);
    // Saving does not create missing directories; the system's own error text ends up in the
    // message.
    EXPECT_FALSE(SaveRecordFile(record, SaveMode::RecordPath, &prompter).ok);
    EXPECT_EQ(prompter.messageTexts(), (std::vector<std::string>{"Unable to save " + record.filePath +
                                                                 ": No such file or directory"}));
}

TEST(CompanionPathTest, Names) {
    PefRecord record;
    record.filePath = "/data/rec/112.VDF";
    EXPECT_EQ(CompanionPath(record, ".DID"), "/data/rec/112.DID");
    EXPECT_EQ(CompanionPath(record, ".SDF"), "/data/rec/112.SDF");
    record.filePath = "/data/rec/112.VD1";
    // For a .VD1 record a 1 is added to .SDF and .ADF, keeping them apart from those of the .VDF
    // record; .VCF stays shared.
    EXPECT_EQ(CompanionPath(record, ".SDF"), "/data/rec/112.SDF1");
    EXPECT_EQ(CompanionPath(record, ".ADF"), "/data/rec/112.ADF1");
    EXPECT_EQ(CompanionPath(record, ".VCF"), "/data/rec/112.VCF");
    record.filePath = "new.vdf";
    EXPECT_EQ(CompanionPath(record, ".VD1"), "new.VD1");
}

TEST(ConfirmCloseRecordTest, Answers) {
    testing::TempDirectory dir;
    ScriptedPrompter prompter;
    PefRecord empty;
    // True means that the window may close; a record without events closes without a question.
    EXPECT_TRUE(ConfirmCloseRecord(empty, prompter));
    EXPECT_TRUE(prompter.calls.empty());

    PefRecord record;
    AppendEvent(record, event(14, 8, 0, EventKind::Reading, 500));
    prompter.expectMessage(Answer::No);
    EXPECT_TRUE(ConfirmCloseRecord(record, prompter));
    EXPECT_EQ(prompter.calls.back().text, "You have made changes to this record, do you wish to save them ?");
    EXPECT_EQ(prompter.calls.back().caption, "Close window");
    EXPECT_EQ(prompter.calls.back().buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter.calls.back().icon, MessageIcon::Question);

    prompter.expectMessage(Answer::Cancel);
    EXPECT_FALSE(ConfirmCloseRecord(record, prompter));

    // "new" asks for a name, suggested by file management.
    std::string learned;
    CloseRecordHooks hooks;
    hooks.suggestFileName = [&] { return dir / "14.VDF"; };
    hooks.learnPath = [&](const std::string& path) { learned = path; };
    record.filePath = dir / "NEW.vdf";
    prompter.expectMessage(Answer::Yes);
    prompter.expectSaveFile(std::nullopt);
    // Yes followed by a cancelled file dialog saves nothing, so the record has to stay open.
    EXPECT_FALSE(ConfirmCloseRecord(record, prompter, hooks));
    EXPECT_EQ(prompter.calls.back().request.title, "File Save As");
    EXPECT_EQ(prompter.calls.back().request.initialName, dir / "14.VDF");

    prompter.expectMessage(Answer::Yes);
    prompter.expectSaveFile(dir / "14.VDF");
    EXPECT_TRUE(ConfirmCloseRecord(record, prompter, hooks));
    // The chosen path becomes the record's own and is passed to learnPath, which is why the next
    // save needs no file dialog.
    EXPECT_EQ(record.filePath, dir / "14.VDF");
    EXPECT_EQ(learned, dir / "14.VDF");
    EXPECT_TRUE(files::exists(dir / "14.VDF"));

    // A named record is saved straight away.
    prompter.expectMessage(Answer::Yes);
    EXPECT_TRUE(ConfirmCloseRecord(record, prompter, hooks));
    EXPECT_TRUE(prompter.allAnswersUsed());
}

}  // namespace
}  // namespace vanto
