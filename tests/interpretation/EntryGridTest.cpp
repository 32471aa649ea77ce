/*
 * Types texts and marker keys into a grid of days and hours and compares the events that reach the
 * record. The grid has to be opened first, which also moves existing events onto its cell times;
 * typed cells then become events through commit(). Further tests step the current cell across
 * days, weeks and row ranges, where a cell index has a meaning only together with the first date
 * and first row shown. The rest save the record to an autosave file and read it back, and draw it
 * as a sheet on a recording canvas.
 */
#include "interpretation/EntryGrid.h"

#include <gtest/gtest.h>

#include "../support/FailingFileSystem.h"
#include "../support/TempDirectory.h"
#include "../support/TestEvents.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto::entry {
namespace {

using test::Bed;
using test::End;
using test::R;
using test::Start;
using test::Wake;

// DayNumberOf takes day, month, year, the reverse of the eventTime order used in onMay.
DayNumber may(int day) {
    return *DayNumberOf(day, 5, 1994);
}

EventTime onMay(int day, int hour, int minute) {
    return test::eventTime(1994, 5, day, hour, minute);
}

using test::eventLines;

// A grid on an empty record whose week starts on 2 May 1994.
struct Entry {
    // Declared before the grid, which works on this very object, so that it is built first and
    // destroyed last.
    PefRecord record;
    EntryGrid grid{record, 24, may(2)};
    Entry() { grid.open(); }
    // Cell of a date in May and an hour row.
    void type(int day, int row, const std::string& text) {
        // Columns and rows count from 0, so 3 May at row 24 is column 1, index 23. This holds only
        // while the week starts on 2 May and the first row is 1; after moving the dates the same
        // call would reach another day.
        ASSERT_TRUE(grid.setCellText(day - 2, row - 1, text));
    }
    void key(int day, int row, char key) { ASSERT_TRUE(grid.markerKey(day - 2, row - 1, key)); }
};

TEST(EntryGrid, CellTimesFollowTheSchemeIncludingTheMidnightRow) {
    Entry entry;
    // Row 24 is stored at 23:58 rather than at midnight, which leaves 23:59 for a marker after the
    // reading without changing the date. The keys '/' and '-' place their marker a minute before
    // the hour, '*' and '+' a minute after it: row 7 gives 06:59, row 18 gives 18:01.
    entry.type(3, 24, "500");
    entry.key(4, 1, '/');
    entry.key(3, 24, '*');
    entry.type(4, 7, "420");
    entry.key(4, 7, '-');
    entry.key(4, 18, '+');
    EXPECT_TRUE(entry.grid.commit());
    EXPECT_TRUE(entry.grid.modified());
    // Each marker sits a minute from its cell's reading time, in time order.
    EXPECT_EQ(eventLines(entry.record), (std::vector<std::string>{
                                            "03 05 1994 23 58 00 05 500",
                                            "03 05 1994 23 59 00 02",
                                            "04 05 1994 00 59 00 01",
                                            "04 05 1994 06 59 00 00",
                                            "04 05 1994 07 00 00 05 420",
                                            "04 05 1994 18 01 00 03",
                                        }));
    // Six events are stored, but only the two readings count; the four markers do not.
    EXPECT_EQ(entry.record.pefCount, 2);
    EXPECT_FALSE(entry.grid.commit());  // nothing left to change
}

TEST(EntryGrid, TimesTenMultipliesValuesBelowTheChosenRange) {
    struct Case {
        bool timesTen;
        TensRange range;
        const char* typed;
        int stored;
    };
    // The limit itself is not multiplied: 65 becomes 650 below 90 but stays 65 below 60, and 90
    // stays 90.
    const Case cases[] = {
        {true, TensRange::Below60, "45", 450}, {true, TensRange::Below60, "65", 65},
        {true, TensRange::Below90, "65", 650}, {true, TensRange::Below90, "90", 90},
        {false, TensRange::Below60, "45", 45},
    };
    for (const Case& c : cases) {
        Entry entry;
        entry.grid.setTimesTen(c.timesTen);
        entry.grid.setTensRange(c.range);
        entry.type(2, 8, c.typed);
        entry.grid.commit();  // no question asked: values outside the range are stored
        ASSERT_EQ(entry.record.events.size(), 1u) << c.typed;
        EXPECT_EQ(entry.record.events.begin()->value, c.stored) << c.typed;
        // After the commit the cell shows the stored value, 450 for a typed 45, not the digits
        // typed.
        EXPECT_EQ(entry.grid.cell(0, 7).text, std::to_string(c.stored));
    }
}

TEST(EntryGrid, ChangingAndEmptyingCellsKeepsTheMarker) {
    Entry entry;
    entry.type(2, 8, "400");
    entry.key(2, 8, '/');
    entry.grid.commit();
    entry.grid.setModified(false);

    // A new value replaces the old reading at 08:00 instead of adding a second one.
    entry.type(2, 8, "410");
    EXPECT_TRUE(entry.grid.commit());
    EXPECT_EQ(eventLines(entry.record),
              (std::vector<std::string>{"02 05 1994 07 59 00 01", "02 05 1994 08 00 00 05 410"}));

    // An empty text deletes the reading alone; the marker of the same cell is an event of its own
    // at 07:59.
    entry.type(2, 8, "");
    EXPECT_TRUE(entry.grid.commit());
    EXPECT_EQ(eventLines(entry.record), (std::vector<std::string>{"02 05 1994 07 59 00 01"}));
    EXPECT_EQ(entry.record.pefCount, 0);

    // Another marker key replaces the marker; "." removes it.
    entry.key(2, 8, '-');
    entry.grid.commit();
    EXPECT_EQ(eventLines(entry.record), (std::vector<std::string>{"02 05 1994 07 59 00 00"}));
    entry.key(2, 8, '.');
    // The grid already shows no marker before the commit; the record is checked after it.
    EXPECT_EQ(entry.grid.markerLetter(0, 7), '\0');
    entry.grid.commit();
    EXPECT_TRUE(entry.record.events.empty());
}

TEST(EntryGrid, OutOfRangeValuesAreStoredOnlyWhenConfirmed) {
    Entry entry;
    // With multiplying on, the 40 typed further down would turn into 400 and no longer test a low
    // value.
    entry.grid.setTimesTen(false);
    std::vector<int> asked;
    bool agree = false;
    // Captures agree by reference, so the test can change the answer between commits. The row
    // handed over is the hour row 9, not the index 8 that cell() takes.
    auto confirm = [&](int value, DayNumber date, int row) {
        asked.push_back(value);
        EXPECT_EQ(date, may(2));
        EXPECT_EQ(row, 9);
        return agree;
    };
    entry.type(2, 9, "950");
    // A refusal leaves nothing to store, so the commit reports no change.
    EXPECT_FALSE(entry.grid.commit(confirm));
    EXPECT_TRUE(entry.record.events.empty());
    EXPECT_EQ(entry.grid.cell(0, 8).text, "");  // put back as it was

    agree = true;
    entry.type(2, 9, "950");
    EXPECT_TRUE(entry.grid.commit(confirm));
    EXPECT_EQ(entry.record.events.begin()->value, 950);

    // Refused: the stored reading stays; a value the record cannot hold is never asked about.
    agree = false;
    entry.type(2, 9, "40");
    entry.grid.commit(confirm);
    // 99999 does not fit a 16-bit value, so it is dropped without a question and the cell goes
    // back to 950.
    entry.type(2, 9, "99999");
    entry.grid.commit(confirm);
    EXPECT_EQ(entry.record.events.begin()->value, 950);
    EXPECT_EQ(entry.grid.cell(0, 8).text, "950");
    // 950 appears twice because a refusal is not remembered: typing the value again asks again.
    EXPECT_EQ(asked, (std::vector<int>{950, 950, 40}));
    // An unchanged value is not asked about again.
    entry.grid.commit(confirm);
    EXPECT_EQ(asked.size(), 3u);
}

TEST(EntryGrid, CellsTakeOnlyUpToFiveDigitsAndOnlyMarkerKeys) {
    Entry entry;
    EXPECT_FALSE(entry.grid.setCellText(0, 0, "12a"));
    EXPECT_FALSE(entry.grid.setCellText(0, 0, "123456"));
    // Only the length and the digits are checked at this point; whether the value is acceptable is
    // settled by the commit.
    EXPECT_TRUE(entry.grid.setCellText(0, 0, "12345"));
    EXPECT_FALSE(entry.grid.markerKey(0, 0, 'x'));
    EXPECT_TRUE(entry.grid.markerKey(0, 0, '*'));
    EXPECT_EQ(entry.grid.markerLetter(0, 0), 'b');
}

TEST(EntryGrid, OpeningMovesEventsOntoTheCellScheme) {
    PefRecord record;
    // Each event goes to the cell of its hour, a reading to the full hour and a marker to the
    // minute before or after it, depending on its kind. Hour 00 has no row of its own and belongs
    // to the Midnight row of the day before, so 00:20 on 4 May becomes 23:58 on 3 May.
    test::appendEvents(record,
                       {
                           {4, 0, 20, R, 300},   // hour 00: the day before at 23:58
                           {4, 0, 10, Wake},     // hour 00: 23:57
                           {4, 7, 10, Wake},     // 06:59
                           {4, 7, 23, R, 420},   // 07:00
                           {4, 7, 30, Bed},      // 07:01
                           {4, 8, 1, End},       // already on the scheme
                           {4, 23, 30, R, 500},  // the hour 23 keeps its minute
                           {4, 12, 59, Start},   // minute 59 stays
                       },
                       [](int day, int hour, int minute) { return onMay(day, hour, minute); });
    EntryGrid grid(record, 24, may(1));
    // Opening alone rewrites the times in the record; no commit is needed.
    grid.open();
    EXPECT_EQ(eventLines(record), (std::vector<std::string>{
                                      "03 05 1994 23 57 00 01",
                                      "03 05 1994 23 58 00 05 300",
                                      "04 05 1994 06 59 00 01",
                                      "04 05 1994 07 00 00 05 420",
                                      "04 05 1994 07 01 00 02",
                                      "04 05 1994 08 01 00 03",
                                      "04 05 1994 12 59 00 00",
                                      "04 05 1994 23 30 00 05 500",
                                  }));
    // The week starts at the earliest event after the move, 3 May, and not at the 1 May given to
    // the constructor. Column 1 is therefore 4 May in the checks that follow.
    EXPECT_EQ(grid.firstDate(), may(3));
    EXPECT_TRUE(grid.timesTen());  // every reading 90 or above
    EXPECT_EQ(grid.cell(0, 23).text, "300");
    EXPECT_EQ(grid.markerLetter(0, 23), 'w');
    EXPECT_EQ(grid.cell(1, 6).text, "420");
    EXPECT_EQ(grid.markerLetter(1, 6), 'w');  // the first of its two markers
    // Index 12 is the 13:00 row: a start at 12:59 is the minute before that hour, so it is shown
    // there and not at 12:00.
    EXPECT_EQ(grid.markerLetter(1, 12), 's');
}

TEST(EntryGrid, TimesTenStartsOffWithAReadingBelowNinetyAndTheWeekStartsAtTheStartDate) {
    PefRecord record;
    test::appendEvents(record, {{9, 8, 0, R, 45}},
                       [](int day, int hour, int minute) { return onMay(day, hour, minute); });
    EntryGrid grid(record, 24, may(1));
    grid.open();
    EXPECT_FALSE(grid.timesTen());

    // Without events the record's start date decides the first date shown, and without a start
    // date the one given to the constructor.
    PefRecord empty;
    empty.startDay = may(20);
    EntryGrid fromStart(empty, 24, may(1));
    fromStart.open();
    EXPECT_EQ(fromStart.firstDate(), may(20));
    PefRecord undated;
    EntryGrid fromToday(undated, 24, may(1));
    fromToday.open();
    EXPECT_EQ(fromToday.firstDate(), may(1));
}

TEST(EntryGrid, KeysRunThroughTheWeekInReadingOrder) {
    Entry entry;
    EntryGrid& grid = entry.grid;
    // The order runs down a day and then to the top of the next. The result of a move tells
    // whether other dates or rows are now shown: stepping from 2 to 3 May gives false, leaving the
    // week gives true.
    grid.setCurrent({0, 23});  // 2 May, Midnight
    EXPECT_FALSE(grid.moveNext());
    EXPECT_EQ(grid.current(), (EntryGrid::Position{1, 0}));
    grid.setCurrent({6, 23});  // the week's last cell
    EXPECT_TRUE(grid.moveNext());
    EXPECT_EQ(grid.firstDate(), may(9));
    EXPECT_EQ(grid.current(), (EntryGrid::Position{0, 0}));
    EXPECT_TRUE(grid.movePrevious());
    EXPECT_EQ(grid.firstDate(), may(2));
    EXPECT_EQ(grid.current(), (EntryGrid::Position{6, 23}));
}

TEST(EntryGrid, ShortGridSwitchesBetweenItsOneAndSixAmRows) {
    PefRecord record;
    // Nineteen rows cannot hold 24 hours, so the grid shows rows 1 to 19 or rows 6 to 24. Index 18
    // is thus 7 pm in the first range and Midnight in the second.
    EntryGrid grid(record, 19, may(2));
    grid.open();
    grid.setCurrent({0, 18});  // 7 pm
    EXPECT_TRUE(grid.moveNext());
    EXPECT_EQ(grid.firstRow(), 6);
    // Row 20 is the next hour, although the switched grid starts at row 6; the current cell lands
    // at index 20 - 6 = 14.
    EXPECT_EQ(grid.rowAt(grid.current().rowIndex), 20);
    grid.setCurrent({0, 18});  // Midnight of the 6 am rows
    EXPECT_TRUE(grid.moveNext());
    EXPECT_EQ(grid.firstRow(), 1);
    EXPECT_EQ(grid.current(), (EntryGrid::Position{1, 0}));
    // Has to come before the position is set, since index 0 means 6 am only in this range. Going
    // back from there reaches row 5, which only the range from 1 shows.
    grid.setFirstRow(6);
    grid.setCurrent({1, 0});  // 6 am
    EXPECT_TRUE(grid.movePrevious());
    EXPECT_EQ(grid.firstRow(), 1);
    EXPECT_EQ(grid.rowAt(grid.current().rowIndex), 5);
}

TEST(EntryGrid, TypedCellsSurviveMovingAwayOnlyThroughTheCommit) {
    Entry entry;
    entry.type(3, 10, "510");
    entry.grid.commit();
    // A week on, the same cell stands for 10 May and is empty; moving back fills it again from the
    // committed reading.
    entry.grid.moveDates(7);
    EXPECT_EQ(entry.grid.cell(1, 9).text, "");
    entry.grid.moveDates(-7);
    EXPECT_EQ(entry.grid.cell(1, 9).text, "510");
}

TEST(EntryAutosave, HoldsTheWholeRecordAndAFailedWriteKeepsThePreviousOne) {
    testing::TempDirectory directory;
    Entry entry;
    entry.record.patientIdentifier = "HPX 12";
    entry.record.source = kSourceHandEntered;
    EXPECT_FALSE(writeAutosave(entry.record, directory.path()));  // no events: nothing written
    EXPECT_FALSE(autosaveExists(directory.path()));

    entry.type(2, 8, "400");
    entry.key(2, 8, '/');
    entry.grid.commit();
    ASSERT_TRUE(writeAutosave(entry.record, directory.path()));
    // Kept to compare the file byte for byte after the failed writes.
    const std::string first = *files::readFile(autosavePath(directory.path()));
    EXPECT_EQ(first, formatRecordFile(entry.record, kSourceHandEntered));

    // Makes the record differ from the saved file, since otherwise an overwritten file would look
    // the same as an untouched one.
    entry.type(2, 9, "420");
    entry.grid.commit();
    // Whether the write or the rename fails, the earlier file must survive whole, so new contents
    // must not go straight over it.
    for (auto failing : {testing::FailingFileSystem::Call::Write, testing::FailingFileSystem::Call::Rename}) {
        testing::FailingFileSystem system(failing);
        EXPECT_FALSE(writeAutosave(entry.record, directory.path(), system));
        EXPECT_EQ(*files::readFile(autosavePath(directory.path())), first);
    }

    PefRecord recovered;
    // The recovered record lacks the 420 typed later, because the last successful save came before
    // it.
    ASSERT_TRUE(loadAutosave(recovered, directory.path()));
    EXPECT_EQ(eventLines(recovered),
              (std::vector<std::string>{"02 05 1994 07 59 00 01", "02 05 1994 08 00 00 05 400"}));
    EXPECT_EQ(recovered.patientIdentifier, "HPX 12");
    EXPECT_EQ(recovered.filePath, files::join(directory.path(), "new.vdf"));
    EXPECT_EQ(recovered.source, kSourceHandEntered);
    EXPECT_EQ(entry.record.filePath, "new.vdf");  // the record's own path is untouched

    removeAutosave(directory.path());
    EXPECT_FALSE(autosaveExists(directory.path()));
    EXPECT_FALSE(loadAutosave(recovered, directory.path()));
}

}  // namespace
}  // namespace vanto::entry

#include "graphics/RecordingCanvas.h"
#include "interpretation/RecordSheet.h"

namespace vanto::entry {
namespace {

TEST(RecordSheet, CaptionsDatesReadingsAndMarkerStrokes) {
    PefRecord record;
    // The short form gives day, hour, minute, kind and value; the function passed along adds the
    // year and month.
    test::appendEvents(
        record, {{2, 6, 59, test::Wake}, {2, 8, 0, test::R, 450}, {3, 23, 58, test::R, 420}},
        [](int day, int hour, int minute) { return test::eventTime(1994, 5, day, hour, minute); });
    RecordingCanvas canvas;
    drawRecordSheet(canvas, record, *DayNumberOf(2, 5, 1994), Size{2100, 2970});
    // Seven columns from 2 May end at 8 May, hence the two dates. The reading at 23:58 belongs to
    // the Midnight row, and the "w" is the waking marker.
    for (const char* text :
         {"Date", "Time of", "Starting work", "Finishing work", "Jobs done", "Treatment with", "times",
          "02/05/94", "08/05/94", "450", "420", "Midnight", "w"}) {
        EXPECT_NE(canvas.findText(text), nullptr) << text;
    }
    EXPECT_EQ(canvas.findText("420")->state.font.faceName, "Arial");
    // 450 in the 8 am row, above 420 in the Midnight row of the next column.
    EXPECT_LT(canvas.findText("450")->points[0].y, canvas.findText("420")->points[0].y);
    // A smaller x lies further left, so 2 May comes before 3 May.
    EXPECT_LT(canvas.findText("450")->points[0].x, canvas.findText("420")->points[0].x);
    // Both days fall in one week, so a single start date comes back.
    EXPECT_EQ(recordSheetWeeks(record, 0), std::vector<DayNumber>{*DayNumberOf(2, 5, 1994)});
}

}  // namespace
}  // namespace vanto::entry
