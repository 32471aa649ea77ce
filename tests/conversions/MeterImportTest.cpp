/*
 * Checks how peak flow meter files of several formats become dated events, and which flags their
 * faults raise. Fixture files go through importMeterFile, which picks the format and derives the
 * record path; short texts go straight to the generic reader through readText, so that one faulty
 * line can be tried at a time. Both ways use the same fixed current date, because some files carry
 * no year. The later tests take the arithmetic of blow groups and two-digit years by itself, and
 * then copy a finished import into a record.
 */
#include "conversions/MeterImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversions/MeterFormats.h"
#include "platform/Files.h"
#include "records/RecordFile.h"
#include "support/TempDirectory.h"

namespace vanto {
namespace {

// Stands in for the clock, so that the year guessed for a file without one does not change with
// the day the tests run. It lies just after New Year on purpose: a December reading must then fall
// in 2026, not 2027.
const CalendarDate kToday{10, 1, 2027};

std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/conversions/" + name;
}

// One expected event: date, time, kind, value, reproducibility flag and value.
struct Expected {
    int day, month, year, hour, minute;
    EventKind kind;
    int value, flag, reproducibility;
};

// The size is asserted first because the loop indexes both vectors by the expected count. A failed
// ASSERT leaves only this helper, so the calling test goes on with its next file.
void expectEvents(const std::vector<RecordEvent>& events, const std::vector<Expected>& expected) {
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const RecordEvent& e = events[i];
        const Expected& x = expected[i];
        EXPECT_EQ(e.time.day, x.day);
        EXPECT_EQ(e.time.month, x.month);
        EXPECT_EQ(e.time.year, x.year);
        EXPECT_EQ(e.time.hour, x.hour);
        EXPECT_EQ(e.time.minute, x.minute);
        // Expected has no field for seconds, since the events compared here all fall on whole
        // minutes.
        EXPECT_EQ(e.time.second, 0);
        EXPECT_EQ(e.kind, x.kind);
        // For markers only time and kind are compared; the three zeros in their table rows just
        // fill the fields.
        if (isReading(x.kind)) {
            EXPECT_EQ(e.value, x.value);
            EXPECT_EQ(e.reproducibilityFlag, x.flag);
            EXPECT_EQ(e.reproducibilityValue, x.reproducibility);
        }
    }
}

// Start date and year are left empty unless the caller gives them. A format that needs a start
// date then fails, and a DSS file has its year worked out from today.
ImportResult importFile(const std::string& path, ImportFormat format,
                        std::optional<CalendarDate> start = std::nullopt,
                        std::optional<int> year = std::nullopt) {
    ImportRequest request;
    request.path = path;
    request.format = format;
    request.startDate = start;
    request.year = year;
    request.today = kToday;
    return importMeterFile(request);
}

constexpr EventKind R = EventKind::Reading;

TEST(MeterImportTest, FixturesGiveTheReadingsOfTheirRules) {
    struct Case {
        const char* file;
        ImportFormat format;
        std::optional<CalendarDate> start;
        int source;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        // Seven numbers: flag 0 and 5; eight: flag 1 and the eighth. No year
        // in the file: 30 December has not come yet on 10 January 2027, so
        // the file is of 2026, and the readings run on into 2027.
        {"dss.dat",
         ImportFormat::DssPef,
         std::nullopt,
         4,
         {{30, 12, 2026, 7, 30, R, 450, 0, 5},
          {30, 12, 2026, 19, 10, R, 480, 1, 12},
          {31, 12, 2026, 8, 5, R, 470, 0, 5},
          {1, 1, 2027, 7, 45, R, 440, 1, 3}}},
        // 12 AM is 0, 1 PM is 13; an uncounted blow (600 with 0) is left out;
        // groups are closed by the next group, an event, a date line and the
        // end of the file; 100 x 540 / 480 = 112.5 goes to the even 112.
        {"vm2.dat",
         ImportFormat::SuMergVm2,
         std::nullopt,
         3,
         {{14, 10, 1995, 0, 5, EventKind::WakeUp, 0, 0, 0},
          {14, 10, 1995, 7, 30, R, 540, 1, 112},
          {14, 10, 1995, 13, 15, R, 500, 1, 99},
          {14, 10, 1995, 21, 45, EventKind::Bed, 0, 0, 0},
          {14, 10, 1995, 22, 0, R, 450, 0, 5},
          {15, 10, 1995, 6, 50, R, 540, 1, 114}}},
        // 8.33, 8.00, 7.50 l/s are 500, 480, 450: 480 is not below 500 - 20;
        // 9.00 and 7.90 (540, 474) give 12; one blow gives 99; the last group
        // is closed by the end of the file (6.05 l/s is 363 l/min).
        {"micromedical.txt",
         ImportFormat::MicroMedical,
         std::nullopt,
         5,
         {{14, 10, 1995, 8, 15, R, 500, 0, 5},
          {14, 10, 1995, 19, 40, R, 540, 1, 12},
          {15, 10, 1995, 7, 5, R, 420, 1, 99},
          {16, 10, 1995, 7, 10, R, 363, 0, 5}}},
        // The month (12) comes from the header, the year from the start date;
        // day 1 after day 31 moves on to January of the next year.
        {"canadian.txt",
         ImportFormat::CanadianData,
         CalendarDate{1, 12, 2026},
         1,
         {{30, 12, 2026, 8, 0, R, 400, 0, 5},
          {30, 12, 2026, 20, 0, R, 410, 0, 5},
          {31, 12, 2026, 8, 0, R, 420, 0, 5},
          {31, 12, 2026, 20, 0, R, 430, 0, 5},
          {1, 1, 2027, 8, 0, R, 440, 0, 5},
          {1, 1, 2027, 20, 0, R, 450, 0, 5}}},
        // Hours 5, 30 and 80 from 10 March.
        {"hours.ih",
         ImportFormat::IncrementalHour,
         CalendarDate{10, 3, 2026},
         2,
         {{10, 3, 2026, 5, 0, R, 450, 0, 5},
          {11, 3, 2026, 6, 0, R, 460, 0, 5},
          {13, 3, 2026, 8, 0, R, 470, 0, 5}}},
    };
    // Each file is read with only its own start date. The trace names the file, since a failure
    // inside expectEvents would otherwise show just an event number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportResult result = importFile(fixture(c.file), c.format, c.start);
        EXPECT_TRUE(result.ok) << result.flags;
        EXPECT_EQ(result.flags, 0u);
        EXPECT_EQ(result.source, c.source);
        // The record path is the path of the imported file with its extension replaced, so dss.dat
        // leads to dss.VDF in the same directory.
        EXPECT_EQ(result.recordPath, files::replaceExtension(fixture(c.file), "VDF"));
        expectEvents(result.events, c.expected);
    }
}

// The given year belongs to the first reading, not to the whole file: 30 December becomes 2024,
// and the last reading, on 1 January, still moves on to 2025. Today's date plays no part here.
TEST(MeterImportTest, GivenYearDatesTheFirstDssReading) {
    ImportResult result = importFile(fixture("dss.dat"), ImportFormat::DssPef, std::nullopt, 2024);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.events.front().time.year, 2024);
    EXPECT_EQ(result.events.back().time.year, 2025);
}

// The extension .ih, in either letter case, overrides the chosen format; for other files the
// choice stands. The rule has to be applied before asking for a start date, because the format
// that results decides whether one is needed.
TEST(MeterImportTest, IncrementalHourFileIsReadAsSuchWhateverWasChosen) {
    EXPECT_EQ(effectiveImportFormat("/x/a.ih", ImportFormat::DssPef), ImportFormat::IncrementalHour);
    EXPECT_EQ(effectiveImportFormat("/x/a.IH", ImportFormat::Spreadsheet), ImportFormat::IncrementalHour);
    EXPECT_EQ(effectiveImportFormat("/x/a.dat", ImportFormat::DssPef), ImportFormat::DssPef);
    EXPECT_TRUE(needsStartDate(ImportFormat::CanadianData));
    EXPECT_FALSE(needsStartDate(ImportFormat::MicroMedical));

    // DssPef would need no start date, but the extension turns the import into IncrementalHour,
    // which does. The import fails with no flag set, so a caller has to test ok and not just the
    // flags.
    ImportResult noDate = importFile(fixture("hours.ih"), ImportFormat::DssPef);
    EXPECT_FALSE(noDate.ok);
    EXPECT_EQ(noDate.flags, 0u);  // as a cancelled date dialog: a report without faults
    ImportResult dated = importFile(fixture("hours.ih"), ImportFormat::DssPef, CalendarDate{10, 3, 2026});
    EXPECT_TRUE(dated.ok);
    // Source and format in the result are those of the rule really used, not those of the DssPef
    // request.
    EXPECT_EQ(dated.source, kSourceIncrementalHour);
    EXPECT_EQ(dated.format, ImportFormat::IncrementalHour);
}

TEST(MeterImportTest, VmTwoHeaderMissingALineIsAnInvalidHeader) {
    ImportResult result = importFile(fixture("vm2_missing_line.dat"), ImportFormat::SuMergVm2);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.flags, unsigned{kLoadInvalidHeader});
    EXPECT_NE(importErrorMessage("x.dat", result).find(" Invalid header"), std::string::npos);
}

// Contents read straight through the generic reader with the conversion rules.
ReadOutcome readText(const std::string& text, ReaderFormat format, std::optional<CalendarDate> start = {}) {
    // The conversion formats have to be registered before the generic reader is asked for one of
    // them. This runs on every call, so registering them repeatedly must do no harm.
    registerConversionFormats();
    ReaderState state;
    state.today = kToday;
    state.startDate = start;
    return readGenericContents(text, format, state);
}

// Every row gives the flags and the number of events kept. A fault does not throw away the good
// lines: the blank line between two DSS readings sets kLoadDataCorrupted, yet both readings are
// counted. Readings out of order are kept as well, and only flagged.
TEST(MeterImportTest, FaultyLinesAndFilesOfEachFormat) {
    const std::string dssHeader = "DSS\r\nPatient\r\n";
    const std::string vm2Header =
        "Translation of VMX data file\r\n\r\n1 2 3\r\n\r\n4 5 6\r\n\r\n\r\n<Welcome to the VM2>\r\n\r\n"
        "Machine Number := 1\r\n\r\nYear := 2001\r\n\r\n";
    struct Case {
        const char* name;
        std::string text;
        ReaderFormat format;
        unsigned flags;
        std::size_t events;
    };
    const std::vector<Case> cases = {
        {"blank line fails", dssHeader + "1 2 7 30 0 0 450\r\n\r\n2 2 7 30 0 0 450\r\n", ReaderFormat::DssPef,
         kLoadDataCorrupted, 2},
        {"six numbers fail", dssHeader + "1 2 7 30 0 450\r\n", ReaderFormat::DssPef, kLoadDataCorrupted, 0},
        {"one header line", "DSS\r\n", ReaderFormat::DssPef, kLoadInvalidHeader, 0},
        {"ends after the header", dssHeader, ReaderFormat::DssPef, 0, 0},
        {"hour 24", dssHeader + "1 2 24 0 0 0 450\r\n", ReaderFormat::DssPef, kLoadTimeError, 0},
        {"30 February", dssHeader + "30 2 7 0 0 0 450\r\n", ReaderFormat::DssPef, kLoadDateError, 0},
        // December to January turns the year; March back to February does
        // not: that is a reading out of order, not eleven months later.
        {"year turns after December", dssHeader + "31 12 7 0 0 0 450\r\n1 1 7 0 0 0 460\r\n",
         ReaderFormat::DssPef, 0, 2},
        {"a month back is out of order", dssHeader + "10 3 7 0 0 0 450\r\n5 2 7 0 0 0 460\r\n",
         ReaderFormat::DssPef, kLoadSequenceError, 2},
        {"12 PM is noon, 1 PM 13",
         vm2Header + "7 3 3\r\n5 0 0 0 12 00 PM\r\n8 400 1\r\n5 0 0 0 1 00 PM\r\n8 410 1\r\n",
         ReaderFormat::SuMergVm2, 0, 2},
        {"blow without a group", vm2Header + "7 3 3\r\n8 400 1\r\n", ReaderFormat::SuMergVm2,
         kLoadDataCorrupted, 0},
        {"blow of two numbers", vm2Header + "7 3 3\r\n5 0 0 0 1 00 PM\r\n8 400\r\n", ReaderFormat::SuMergVm2,
         kLoadDataCorrupted, 0},
        {"unknown line type", vm2Header + "9 3 3\r\n", ReaderFormat::SuMergVm2, kLoadDataCorrupted, 0},
        // A group without a counted blow holds no measurement.
        {"group without a counted blow", vm2Header + "7 3 3\r\n5 0 0 0 1 00 PM\r\n8 400 0\r\n7 4 3\r\n",
         ReaderFormat::SuMergVm2, 0, 0},
        {"event before any date", vm2Header + "1 0 0 0 7 00 AM\r\n", ReaderFormat::SuMergVm2, kLoadDateError,
         0},
        {"micro medical line of 7 numbers", "h\r\nh\r\nh\r\nh\r\nh\r\n1 2 3 4 5 6 7\r\n",
         ReaderFormat::MicroMedical, kLoadDataCorrupted, 0},
        {"incremental hour with one number", "5\r\n30 460\r\n", ReaderFormat::IncrementalHour,
         kLoadDataCorrupted, 1},
        {"incremental hour with three numbers", "5 450 1\r\n", ReaderFormat::IncrementalHour,
         kLoadDataCorrupted, 0},
        {"hours back in time", "30 450\r\n5 460\r\n", ReaderFormat::IncrementalHour, kLoadSequenceError, 2},
        {"canadian count 4 with 1 and 0", "a\r\nb\r\nc\r\nd\r\n1 2 3\r\nx\r\n10 8 400\r\n8 400 1 0\r\n",
         ReaderFormat::CanadianData, kLoadDataCorrupted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows get 1 March 2026 as start date, though only some formats need it. For the hour
        // counts it is the origin: hour 30 is 06:00 on 2 March, so hour 5 after it goes back in
        // time.
        ReadOutcome outcome = readText(c.text, c.format, CalendarDate{1, 3, 2026});
        EXPECT_EQ(outcome.flags, c.flags);
        EXPECT_EQ(outcome.events.size(), c.events);
        // No flag is not enough for success: a DSS file that ends after its header has flags 0 but
        // is not ok. The VM2 group without a counted blow is ok with no events, because lines did
        // follow the header.
        EXPECT_EQ(outcome.ok, c.flags == 0 && outcome.linesAfterHeader);
    }
}

// Twelve is the odd hour: 12 00 PM stays 12, while 12 10 without AM or PM is read as ten past
// midnight. 1 20 PM gains twelve hours and becomes 13. The year comes from the header line, so no
// start date is passed.
TEST(MeterImportTest, VmTwoNoonAndAfternoonHours) {
    const std::string text =
        "Translation of VMX data file\r\n\r\n1 2 3\r\n\r\n4 5 6\r\n\r\n\r\n<Welcome to the VM2>\r\n\r\n"
        "Machine Number := 1\r\n\r\nYear := 2001\r\n\r\n7 3 3\r\n"
        "0 0 0 0 12 00 PM\r\n1 0 0 0 12 10\r\n3 0 0 0 1 20 PM\r\n";
    ReadOutcome outcome = readText(text, ReaderFormat::SuMergVm2);
    ASSERT_EQ(outcome.events.size(), 3u);
    EXPECT_EQ(outcome.events[0].time.hour, 12);
    EXPECT_EQ(outcome.events[1].time.hour, 0);
    EXPECT_EQ(outcome.events[2].time.hour, 13);
    EXPECT_EQ(outcome.events[0].time.year, 2001);
}

// Day 1 turns the month only when it follows an earlier data line. Here it is the first one, so
// the reading stays in May; turning the month regardless would date both readings in June.
TEST(MeterImportTest, CanadianFirstDataLineOnTheFirstKeepsTheMonth) {
    const std::string text = "a\r\nb\r\nc\r\nd\r\n1 2 5\r\nx\r\n1 8 400 0 0\r\n2 8 410\r\n";
    ReadOutcome outcome = readText(text, ReaderFormat::CanadianData, CalendarDate{1, 5, 2026});
    ASSERT_EQ(outcome.events.size(), 2u);
    EXPECT_EQ(outcome.events[0].time.month, 5);
    EXPECT_EQ(outcome.events[0].time.day, 1);
    EXPECT_EQ(outcome.events[1].time.month, 5);
}

// The flag is set when the best blow less an allowance is still above the second. For 700/670 the
// allowance is 35; 20 would leave 680, above 670, and wrongly set the flag. The two formulas then
// differ: for 540/474 MicroMedical gives the drop, 100 x 66 / 540 = 12.2, so 12, and SuMergVm2 the
// ratio, 100 x 540 / 474 = 113.9, so 114. A second blow of 0 would make that ratio divide by zero;
// a flagged group with one blow gets 99.
TEST(MeterImportTest, ClosingBlowGroups) {
    struct Case {
        int best, second;
        BlowFormula formula;
        int flag, value;
    };
    const std::vector<Case> cases = {
        {500, 480, BlowFormula::MicroMedical, 0, 5},  // 480 is not below 500 - 20
        {540, 474, BlowFormula::MicroMedical, 1, 12},
        {540, 474, BlowFormula::SuMergVm2, 1, 114},
        {21, 0, BlowFormula::SuMergVm2, 1, 99},
        {20, 0, BlowFormula::MicroMedical, 0, 5},     // 20 - 20 is not above 0
        {700, 670, BlowFormula::MicroMedical, 0, 5},  // 700 - 5 x 7 = 665 is not above 670
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.best) + "/" + std::to_string(c.second));
        RecordEvent reading;
        // The 5 is set beforehand because it is the value expected of a reading without the flag;
        // a flagged group has to replace it.
        reading.reproducibilityValue = 5;
        closeBlowGroup(reading, c.best, c.second, c.formula);
        EXPECT_EQ(reading.value, c.best);
        EXPECT_EQ(reading.reproducibilityFlag, c.flag);
        EXPECT_EQ(reading.reproducibilityValue, c.value);
    }
    // The arguments are the whole litres per second and the hundredths: 8.33 x 60 = 499.8 is
    // rounded to 500, and 7.90 x 60 is exactly 474. Cutting off the fraction would give 499.
    EXPECT_EQ(microMedicalBlow(8, 33), 500);
    EXPECT_EQ(microMedicalBlow(7, 90), 474);
    // A two-digit year is put in the century that does not lead past the current year: 95 seen
    // from 2026 is 1995, not 2095, while 26 is 2026 itself. A four-digit year passes unchanged.
    EXPECT_EQ(widenMeterYear(95, 2026), 1995);
    EXPECT_EQ(widenMeterYear(26, 2026), 2026);
    EXPECT_EQ(widenMeterYear(1995, 2026), 1995);
}

// The maximum and minimum are worked out from the imported readings 500, 540, 420 and 363, so
// applyImport must leave the statistics up to date along with the events, the source and the file
// path.
TEST(MeterImportTest, ImportBecomesTheRecord) {
    ImportResult result = importFile(fixture("micromedical.txt"), ImportFormat::MicroMedical);
    ASSERT_TRUE(result.ok);
    PefRecord record;
    applyImport(record, result);
    EXPECT_EQ(record.events.size(), 4u);
    EXPECT_EQ(record.source, kSourceCorrected);
    EXPECT_EQ(record.pefMaximum, 540);
    EXPECT_EQ(record.pefMinimum, 363);
    EXPECT_EQ(record.filePath, files::replaceExtension(fixture("micromedical.txt"), "VDF"));
}

}  // namespace
}  // namespace vanto
