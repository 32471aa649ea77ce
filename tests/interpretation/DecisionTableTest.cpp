/*
 * Checks the 125-entry decision table in three steps: parsing text held in memory, loading files
 * from a temporary directory, and looking up entries of the delivered table. The parsing tests
 * pass text built by lines() to DecisionTable::Parse and check its state, its count of entries
 * read and single entries. The file tests go through LoadDecisionTable and turn the outcome into
 * message text. The last test reads the directory VANTO_DATA_DIR and finds entries by the types of
 * three neighbouring days.
 */
#include "interpretation/DecisionTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/TempDirectory.h"
#include "interpretation/InterpretDays.h"

namespace vanto {
namespace {

// Puts the line end after each line, the last one included. A text without a final line end
// therefore takes one line fewer here and has the last one appended by hand, as in 124 + 1 = 125.
std::string lines(int count, const std::string& line = "1 1", const std::string& end = "\r\n") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + end;
    }
    return text;
}

TEST(DecisionTable, LoadStates) {
    struct Case {
        const char* name;
        std::string text;
        DecisionTableState state;
        int entriesRead;
    };
    // The count stops at the first line that cannot be read and never passes 125. A bad 41st line
    // leaves 40 although 84 good lines follow, and the blank line inside is not skipped even
    // though 125 good lines surround it. 126 lines give the same count as a sound table, so only
    // the state tells the two apart.
    const std::vector<Case> cases = {
        {"125 lines", lines(125), DecisionTableState::Loaded, 125},
        {"LF line ends, no final line end", lines(124, "1 1", "\n") + "1 1", DecisionTableState::Loaded, 125},
        {"blank lines after the table", lines(125) + "\r\n  \r\n", DecisionTableState::Loaded, 125},
        {"comments after the numbers", lines(125, "2 4    Night, Night, Off"), DecisionTableState::Loaded,
         125},
        {"124 lines", lines(124), DecisionTableState::Corrupted, 124},
        {"126 lines", lines(126), DecisionTableState::Corrupted, 125},
        {"text after the table", lines(125) + "more\r\n", DecisionTableState::Corrupted, 125},
        {"an unreadable line stops the reading", lines(40) + "x 1\r\n" + lines(84),
         DecisionTableState::Corrupted, 40},
        {"a line of one number", lines(40) + "1\r\n" + lines(84), DecisionTableState::Corrupted, 40},
        {"a blank line inside", lines(40) + "\r\n" + lines(85), DecisionTableState::Corrupted, 40},
        {"empty file", "", DecisionTableState::Corrupted, 0},
    };
    for (const Case& c : cases) {
        const DecisionTable table = DecisionTable::Parse(c.text);
        EXPECT_EQ(table.state(), c.state) << c.name;
        EXPECT_EQ(table.entriesRead(), c.entriesRead) << c.name;
    }
}

TEST(DecisionTable, KeepsTheLow8BitsOfEachNumber) {
    // 1 + 123 + 1 lines make exactly 125, so the odd lines become entries 0 and 124. In eight bits
    // 257 leaves 257 - 256 = 1, and -1, all bits set, leaves 255. The last line also has leading
    // blanks, a tab between the numbers and ignored text after them.
    const DecisionTable table = DecisionTable::Parse("257 -1\r\n" + lines(123) + "  3\t4 trailing 99\r\n");
    ASSERT_TRUE(table.isLoaded());
    EXPECT_EQ(table.entry(0).startRule, 1);
    EXPECT_EQ(table.entry(0).endRule, 255);
    EXPECT_EQ(table.entry(124).startRule, 3);
    EXPECT_EQ(table.entry(124).endRule, 4);
    // One step past either end of the table reads as zero instead of failing.
    EXPECT_EQ(table.entry(125).startRule, 0);
    EXPECT_EQ(table.entry(-1).endRule, 0);
}

TEST(DecisionTable, FileLookupAndMessages) {
    testing::TempDirectory directory;
    DecisionTable missing = LoadDecisionTable(directory.path());
    EXPECT_EQ(missing.state(), DecisionTableState::NotFound);
    EXPECT_EQ(DecisionTableMessage(missing.state()),
              "Cannot day interpret because file could not be located");

    testing::writeBytes(directory / "DECISION.DTF", lines(124));
    DecisionTable corrupted = LoadDecisionTable(directory.path());
    EXPECT_EQ(corrupted.state(), DecisionTableState::Corrupted);
    EXPECT_EQ(DecisionTableMessage(corrupted.state()), "Cannot day interpret because file corrupted");

    // Replaces the short file under the same name, so a table kept from the previous load would
    // show up here as Corrupted.
    testing::writeBytes(directory / "DECISION.DTF", lines(125));
    EXPECT_EQ(LoadDecisionTable(directory.path()).state(), DecisionTableState::Loaded);
    EXPECT_EQ(DecisionTableMessage(DecisionTableState::Loaded), "");
    EXPECT_STREQ(kDecisionTableCaption, "Decision Table File Error");
}

// The message names the file and says what is wrong with it.
TEST(DecisionTable, MessagesNameTheFile) {
    testing::TempDirectory directory;
    // The lower-case spelling has to be found as well as the upper-case one used in the test
    // before.
    const std::string path = directory / "decision.dtf";
    struct Case {
        const char* name;
        std::string contents;  // empty: no file; "/": a directory
        std::string message;
    } cases[] = {
        {"missing", "",
         "Cannot day interpret because file could not be located|Unable to open " + path +
             ": No such file or directory"},
        {"directory", "/",
         "Cannot day interpret because file could not be located|Unable to open " + path +
             ": Is a directory"},
        {"short", lines(124),
         "Cannot day interpret because file corrupted|" + path + ": 124 of 125 entries could be read"},
        {"long", lines(126),
         "Cannot day interpret because file corrupted|" + path + ": more lines than the 125 entries"},
        {"sound", lines(125), ""},
    };
    for (const Case& c : cases) {
        // The cases share one path, so whatever the previous case left there has to go first: the
        // directory would otherwise block the file of the next case.
        std::filesystem::remove_all(path);
        if (c.contents == "/") {
            directory.directory("decision.dtf");
        } else if (!c.contents.empty()) {
            testing::writeBytes(path, c.contents);
        }
        // The "|" stands between the general sentence and the detail. A sound table gives neither,
        // and no separator either.
        EXPECT_EQ(DecisionTableMessage(LoadDecisionTable(directory.path()), "|"), c.message) << c.name;
    }
}

TEST(DecisionTable, DeliveredTable) {
    const DecisionTable table = LoadDecisionTable(VANTO_DATA_DIR);
    ASSERT_TRUE(table.isLoaded());
    struct Case {
        DayType previous, current, next;
        int start, end;
    };
    // Five day types occur here, and 5 x 5 x 5 = 125 is the size of the table. Changing just the
    // following day can change the end rule: Off, Off, Off ends at the next waking, but Off, Off,
    // Day at the next start of work.
    const std::vector<Case> cases = {
        {DayType::Blank, DayType::Off, DayType::Off, kStartAtFirstReading, kEndAtNextWaking},
        {DayType::Off, DayType::Off, DayType::Off, kStartFromWaking, kEndAtNextWaking},
        {DayType::Off, DayType::Off, DayType::Day, kStartFromWaking, kEndAtNextStartOfWork},
        {DayType::Day, DayType::Day, DayType::Day, kStartFromStartOfWork, kEndAtNextStartOfWork},
        {DayType::Day, DayType::Day, DayType::Off, kStartFromStartOfWork, kEndAtNextWaking},
        {DayType::Night, DayType::Night, DayType::Night, kStartFromStartOfWork, kEndAtNextStartOfWork},
        {DayType::Night, DayType::Night, DayType::Off, kStartFromStartOfWork, kEndTwentyFourHoursOn},
        {DayType::Afternoon, DayType::Afternoon, DayType::Blank, kStartFromStartOfWork, kEndAtOwnLastReading},
    };
    for (const Case& c : cases) {
        const DecisionEntry entry = table.entry(DecisionTableIndex(c.previous, c.current, c.next));
        EXPECT_EQ(entry.startRule, c.start)
            << dayTypeName(c.previous) << dayTypeName(c.current) << dayTypeName(c.next);
        EXPECT_EQ(entry.endRule, c.end)
            << dayTypeName(c.previous) << dayTypeName(c.current) << dayTypeName(c.next);
    }
}

}  // namespace
}  // namespace vanto
