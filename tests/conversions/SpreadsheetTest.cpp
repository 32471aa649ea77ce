/*
 * Checks the exchange of diaries with spreadsheets in both directions. readSpreadsheet finds the
 * separator and the columns from the header row, turns each row into a reading, markers or both,
 * then sorts the events and drops duplicates; what it cannot read becomes a flag and a fault
 * naming the line. The export writes events and day summaries as CSV, and one test reads exported
 * events back to show that both sides agree on column names and forms. Date and time parsing is
 * also tried by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversions/MeterImport.h"
#include "conversions/SpreadsheetExport.h"
#include "conversions/SpreadsheetImport.h"
#include "platform/Files.h"
#include "support/TestEvents.h"

namespace vanto {
namespace {

using namespace vanto::test;

std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/conversions/" + name;
}

SpreadsheetImport readFixture(const std::string& name) {
    // A fixture that cannot be read becomes empty text, which the import refuses with an invalid
    // header, so the test fails on its check of ok.
    return readSpreadsheet(files::readFile(fixture(name)).value_or(""));
}

struct Expected {
    int day, month, year, hour, minute, second;
    EventKind kind;
    int value;
};

// Times are compared whole, seconds included, since spreadsheet rows can carry them. The casts are
// needed because brace initialization does not allow an int to be narrowed to 16 bits. As the
// order must match too, this also checks how markers are placed around a reading of the same time.
void expectEvents(const std::vector<RecordEvent>& events, const std::vector<Expected>& expected) {
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const Expected& x = expected[i];
        EXPECT_EQ(events[i].time,
                  (EventTime{static_cast<std::int16_t>(x.year), static_cast<std::int16_t>(x.month),
                             static_cast<std::int16_t>(x.day), static_cast<std::int16_t>(x.hour),
                             static_cast<std::int16_t>(x.minute), static_cast<std::int16_t>(x.second)}));
        EXPECT_EQ(events[i].kind, x.kind);
        if (isReading(x.kind)) {
            EXPECT_EQ(events[i].value, x.value);
        }
    }
}

TEST(SpreadsheetTest, DiaryWithSemicolonsQuotesAndEventColumns) {
    SpreadsheetImport imported = readFixture("diary_semicolon.csv");
    ASSERT_TRUE(imported.ok) << (imported.faults.empty() ? "" : imported.faults.front());
    // Markers of a row's time: waking and the start of work before the
    // reading, the end of work and the reliever after it.
    expectEvents(imported.events, {{7, 1, 2026, 7, 0, 0, Wake, 0},
                                   {7, 1, 2026, 7, 0, 0, R, 450},
                                   {7, 1, 2026, 8, 30, 0, Start, 0},
                                   {7, 1, 2026, 12, 0, 0, R, 430},
                                   {7, 1, 2026, 17, 0, 0, R, 420},
                                   {7, 1, 2026, 17, 0, 0, End, 0},
                                   {7, 1, 2026, 22, 30, 0, R, 440},
                                   {7, 1, 2026, 22, 30, 0, EventKind::ReliefInhaler, 0},
                                   {7, 1, 2026, 22, 45, 0, Bed, 0}});
    // Notes report what the import changed, such as sorting; this diary is in time order already,
    // and markers sharing a time with a reading do not count as out of order.
    EXPECT_TRUE(imported.notes.empty());
}

// Sorting and dropping a repeated row are repairs, not faults: ok stays true and the notes tell
// the user. Line numbers in the notes are those of the file before sorting, so that the rows can
// be found again.
TEST(SpreadsheetTest, PhoneExportIsSortedAndLosesItsDuplicate) {
    SpreadsheetImport imported = readFixture("diary_phone.csv");
    ASSERT_TRUE(imported.ok);
    // The clock time as written, whatever the zone.
    expectEvents(imported.events, {{7, 1, 2026, 19, 30, 0, R, 445},
                                   {8, 1, 2026, 7, 5, 0, R, 455},
                                   {8, 1, 2026, 12, 0, 30, R, 435},
                                   {8, 1, 2026, 19, 0, 0, R, 425}});
    EXPECT_EQ(imported.duplicatesDropped, 1);
    ASSERT_EQ(imported.notes.size(), 2u);
    EXPECT_EQ(imported.notes[0], "Rows out of time order were sorted (the first at line 3)");
    EXPECT_EQ(imported.notes[1], "1 duplicate entry dropped (line 5 repeats line 3)");
}

TEST(SpreadsheetTest, FaultsNameTheirLineAndColumn) {
    SpreadsheetImport imported = readFixture("diary_faulty.csv");
    EXPECT_FALSE(imported.ok);
    // The flags of all faulty rows are combined, one kind from each of the three, so reading has
    // to go on after the first fault.
    EXPECT_EQ(imported.flags, unsigned{kLoadTimeError | kLoadDateError | kLoadDataCorrupted});
    EXPECT_EQ(imported.faults,
              (std::vector<std::string>{
                  "Line 3, column 2: \"25:10\" is not a time (hh:mm)",
                  "Line 4, column 1: \"31/02/2026\" is not a date (dd/mm/yyyy or yyyy-mm-dd)",
                  "Line 5, column 3: \"abc\" is not a PEF value in l/min",
              }));
    // Through the import, the report lists them after the flags' lines.
    ImportRequest request;
    request.path = fixture("diary_faulty.csv");
    // No start date, year or current date is set, because the date forms accepted here carry a
    // full year.
    request.format = ImportFormat::Spreadsheet;
    const ImportResult result = importMeterFile(request);
    EXPECT_FALSE(result.ok);
    const std::string report = importErrorMessage("diary.csv", result);
    // Lines of the report are separated by a carriage return alone, so the searches include it to
    // make sure that each message stands on a line of its own.
    EXPECT_NE(report.find(" Invalid time data\r"), std::string::npos);
    EXPECT_NE(report.find("\rLine 5, column 3: \"abc\" is not a PEF value in l/min"), std::string::npos);
}

TEST(SpreadsheetTest, HeaderRows) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        unsigned flags;
    };
    // The separator may be a comma, a semicolon or a tab, or be named by a first line such as
    // sep=;. With a semicolon the comma is free to be a decimal sign, so 450,0 is read as 450. A
    // header without rows fails with flags 0, so here the fault text is the only explanation.
    const std::vector<Case> cases = {
        {"any letter case, tabs", "DATE\tTIME\tPeak Flow\n2026-01-07\t07:00\t450\n", true, 0},
        {"value column named value", "Date,Time,Value\n07/01/2026,7:00,450\n", true, 0},
        {"excel names its separator", "sep=;\nDate;Time;PEF\n07/01/2026;07:00;450,0\n", true, 0},
        {"blank lines before the header", "\r\n;\r\nDate;Time;PEF\r\n07/01/2026;07:00;450\r\n", true, 0},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "date,time,pef\n2026-01-07,07:00,450\n",
         true, 0},
        {"no PEF column", "date,time,reading\n2026-01-07,07:00,450\n", false, kLoadInvalidHeader},
        {"no date column", "time,pef\n07:00,450\n", false, kLoadInvalidHeader},
        {"empty file", "", false, kLoadInvalidHeader},
        {"header only", "date,time,pef\n\n", false, 0},
        {"no time for a reading", "date,pef\n2026-01-07,450\n", false, kLoadTimeError},
        {"unclosed quote", "date,time,pef\n2026-01-07,07:00,\"450\n", false, kLoadDataCorrupted},
        {"mark that is neither x nor a time", "date,time,pef,bed\n2026-01-07,22:00,450,later\n", false,
         kLoadDataCorrupted},
        {"reproducibility that is not a number", "date,time,pef,reproducibility\n2026-01-07,22:00,450,high\n",
         false, kLoadDataCorrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadsheetImport imported = readSpreadsheet(c.text);
        EXPECT_EQ(imported.ok, c.ok);
        EXPECT_EQ(imported.flags, c.flags);
        // A failed import always says why.
        EXPECT_EQ(imported.faults.empty(), c.ok);
    }
    EXPECT_EQ(readSpreadsheet("\ndate,time,pef\n\n").faults,
              std::vector<std::string>{"Line 2: no readings or markers in the rows after the header row"});
}

// Without a leading year the day comes first, so 7/1/2026 is 7 January. Both separators must be
// the same, and the date must exist: 29 February passes in 2024 but not in 2026. Month 13 is
// refused, not swapped with the day.
TEST(SpreadsheetTest, DateAndTimeForms) {
    struct DateCase {
        const char* text;
        std::optional<CalendarDate> date;
    };
    const std::vector<DateCase> dates = {
        {"07/01/2026", CalendarDate{7, 1, 2026}},
        {"7/1/2026", CalendarDate{7, 1, 2026}},
        {"2026-01-07", CalendarDate{7, 1, 2026}},
        {"07.01.2026", CalendarDate{7, 1, 2026}},
        {"29/02/2024", CalendarDate{29, 2, 2024}},
        {"29/02/2026", std::nullopt},
        {"31/04/2026", std::nullopt},
        {"07/01/26", std::nullopt},
        {"2026/13/01", std::nullopt},
        {"07-01/2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const DateCase& c : dates) {
        EXPECT_EQ(parseSpreadsheetDate(c.text), c.date) << c.text;
    }
    struct TimeCase {
        const char* text;
        int hour, minute, second;  // hour -1: not a time
    };
    // A zone offset must be well formed but does not shift the time: 10:30+01:00 stays 10:30. With
    // AM or PM the hour has to be on the 12-hour clock, so 12:05 AM is 0:05 and 13:00 PM is
    // refused. Minutes need two digits, the hour may have one.
    const std::vector<TimeCase> times = {
        {"07:30", 7, 30, 0},         {"7:30", 7, 30, 0},         {"07:30:15", 7, 30, 15},
        {"07:30:15.250", 7, 30, 15}, {"10:30+01:00", 10, 30, 0}, {"10:30:00Z", 10, 30, 0},
        {"10:30-0500", 10, 30, 0},   {"12:05 AM", 0, 5, 0},      {"1:15 pm", 13, 15, 0},
        {"12:00PM", 12, 0, 0},       {"24:00", -1, 0, 0},        {"7:3", -1, 0, 0},
        {"13:00 PM", -1, 0, 0},      {"0730", -1, 0, 0},         {"10:30+1", -1, 0, 0},
    };
    for (const TimeCase& c : times) {
        const std::optional<ClockTime> time = parseSpreadsheetTime(c.text);
        if (c.hour < 0) {
            EXPECT_FALSE(time) << c.text;
            continue;
        }
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(time->hour, c.hour) << c.text;
        EXPECT_EQ(time->minute, c.minute) << c.text;
        EXPECT_EQ(time->second, c.second) << c.text;
    }
}

TEST(SpreadsheetTest, ExportedEventsReadBack) {
    PefRecord record;
    RecordEvent unsteady = recordEvent(eventTime(2026, 1, 7, 12, 0), R, 410);
    // Differs from the 0 and 5 that the 07:05 reading is exported with, so an import that ignored
    // the two reproducibility columns and filled in those values would be noticed.
    unsteady.reproducibilityFlag = 1;
    unsteady.reproducibilityValue = 12;
    appendEvents(record,
                 {{7, 7, 0, Wake},
                  {7, 7, 5, R, 450},
                  {7, 8, 30, Start},
                  {7, 17, 0, End},
                  {7, 22, 0, EventKind::ReliefInhaler},
                  {7, 22, 10, R, 430},
                  {8, 0, 15, Bed}},
                 [](int day, int hour, int minute) { return eventTime(2026, 1, day, hour, minute); });
    InsertEvent(record, std::next(record.events.begin(), 2), {}, unsteady);
    const std::string csv = formatEventsCsv(record);
    // The text before the first line break is the header row. Its order fixes the empty fields
    // below: five between the PEF value and the flag for a plain reading, and for the bed marker
    // an x in the fifth column with no PEF value.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "date,time,PEF,wake,bed,work start,work end,reliever,reproducibility flag,reproducibility");
    EXPECT_NE(csv.find("\r\n2026-01-07,07:05:00,450,,,,,,0,5\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n2026-01-08,00:15:00,,,x,,,,,\r\n"), std::string::npos);
    SpreadsheetImport back = readSpreadsheet(csv);
    ASSERT_TRUE(back.ok);
    // The sizes must agree before the loop, which moves a second iterator through the record
    // without checking for its end.
    ASSERT_EQ(back.events.size(), record.events.size());
    auto event = record.events.begin();
    for (const RecordEvent& read : back.events) {
        EXPECT_EQ(read.time, event->time);
        EXPECT_EQ(read.kind, event->kind);
        // Compared for markers too: their empty PEF field has to come back as the value the record
        // gave them.
        EXPECT_EQ(read.value, event->value);
        if (isReading(read.kind)) {
            // The reproducibility the export writes is read back too.
            EXPECT_EQ(read.reproducibilityFlag, event->reproducibilityFlag);
            EXPECT_EQ(read.reproducibilityValue, event->reproducibilityValue);
        }
        ++event;
    }
}

// The day column is the position in the list, counted from 0, and the date is taken from the span.
// Max, mean and count of the blank day are not set here, so the zeros in its row rely on their
// defaults; included is written as 1 or 0.
TEST(SpreadsheetTest, DaySummaryRows) {
    DaySummary rest;
    rest.dayType = DayType::Off;
    rest.max = 480;
    rest.min = 420;
    rest.mean = 451;
    rest.count = 4;
    rest.span = eventTime(2026, 1, 7, 7, 0);
    DaySummary blank;
    blank.dayType = DayType::Blank;
    blank.min = 0;
    blank.included = false;
    blank.span = eventTime(2026, 1, 8, 7, 0);
    EXPECT_EQ(formatDaySummariesCsv({rest, blank}),
              "day,date,day type,max,min,mean,readings,included\r\n"
              "0,2026-01-07,Off,480,420,451,4,1\r\n"
              "1,2026-01-08,Blank,0,0,0,0,0\r\n");
}

}  // namespace
}  // namespace vanto
