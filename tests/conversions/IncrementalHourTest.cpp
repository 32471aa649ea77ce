/*
 * Checks the incremental hour format, in which a reading is a count of hours since midnight of the
 * first day followed by its value. The tests cover formatting, naming, a round trip through the
 * reader, and splicing chosen days into a new hour file with a matching record. Formatting and
 * splicing are compared as strings in memory; only the round trip writes to disk. Dates and
 * minutes are lost in the hour file, so reading it back needs a start date from the caller.
 */
#include "conversions/IncrementalHour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversions/MeterFormats.h"
#include "interpretation/SolarDays.h"
#include "records/RecordFile.h"
#include "support/TempDirectory.h"
#include "support/TestEvents.h"

namespace vanto {
namespace {

using namespace vanto::test;

// Days count from 1 March 2026.
EventTime march(int day, int hour, int minute) {
    EventTime time = eventTime(2026, 3, 1, hour, minute);
    for (int i = 1; i < day; ++i) {
        NextDay(time);
    }
    return time;
}

// The empty second day still adds 24 hours, so 08:00 on day 3 is 48+8=56. Minutes are dropped, so
// the readings at 08:00 and 08:40 both get 56 and stay as two lines.
TEST(IncrementalHourTest, HoursCountFromMidnightOfTheFirstDay) {
    PefRecord record;
    // The second day has no readings but still counts; the marker is not written.
    appendEvents(
        record,
        {{1, 7, 30, R, 450}, {1, 19, 10, R, 460}, {1, 22, 0, Bed}, {3, 8, 0, R, 470}, {3, 8, 40, R, 480}},
        march);
    EXPECT_EQ(formatIncrementalHourFile(record),
              "      7 450\r\n     19 460\r\n     56 470\r\n     56 480\r\n");
}

TEST(IncrementalHourTest, ReadingAfterAGapOfAMonthKeepsItsDay) {
    PefRecord record;
    // 1 March, then 2 April: 32 days later, not the next day.
    appendEvents(record, {{1, 8, 0, R, 450}, {33, 8, 0, R, 460}}, march);
    // Day 33 is 32 days after the first: 32*24+8=776. Taking the gap for a single day would give
    // 32.
    EXPECT_EQ(formatIncrementalHourFile(record), "      8 450\r\n    776 460\r\n");
}

TEST(IncrementalHourTest, FileNamesBesideTheSource) {
    struct Case {
        const char* source;
        const char* ih;
        const char* ia;
    };
    // A 1 at the end of the extension is carried over to both names. The last case has no
    // extension, and the v1 in its directory must not be taken for one.
    const std::vector<Case> cases = {
        {"/d/12.VDF", "/d/12.IH", "/d/12.IA"},
        {"/d/12.VD1", "/d/12.IH1", "/d/12.IA1"},
        {"/d/v1/out", "/d/v1/out.IH", "/d/v1/out.IA"},
    };
    for (const Case& c : cases) {
        const IncrementalHourPaths paths = incrementalHourPathsOf(c.source);
        EXPECT_EQ(paths.incrementalHour, c.ih);
        EXPECT_EQ(paths.splicedRecord, c.ia);
    }
}

TEST(IncrementalHourTest, RoundTripKeepsEveryReadingAtItsHour) {
    testing::TempDirectory directory;
    PefRecord record;
    // Long enough that hour counts pass the 16-bit range (day 1400).
    appendEvents(record,
                 {{1, 0, 10, R, 300},
                  {1, 23, 59, R, 310},
                  {2, 12, 0, Wake},
                  {40, 6, 5, R, 320},
                  {1400, 9, 30, R, 330}},
                 march);
    record.filePath = directory / "long.VDF";
    ConversionWrite written = writeIncrementalHourFile(record, record.filePath);
    ASSERT_TRUE(written.ok) << written.error;
    // A plain conversion writes the hour file alone; the record file beside it belongs to
    // splicing.
    ASSERT_EQ(written.paths, std::vector<std::string>{directory / "long.IH"});

    // Registered before reading, so that the general reader knows the incremental hour format.
    registerConversionFormats();
    ReaderState state;
    // The same first day that march counts from; another date would shift the times read back.
    state.startDate = CalendarDate{1, 3, 2026};
    ReadOutcome outcome = readGenericFile(directory / "long.IH", ReaderFormat::IncrementalHour, state);
    ASSERT_TRUE(outcome.ok) << outcome.flags;
    std::vector<EventTime> expected;
    for (const RecordEvent& event : record.events) {
        if (isReading(event.kind)) {
            EventTime hour = event.time;
            // The hour is cut off, not rounded: 23:59 comes back as 23:00 of the same day. Markers
            // are skipped because they were not written.
            hour.minute = 0;
            expected.push_back(hour);
        }
    }
    ASSERT_EQ(outcome.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(outcome.events[i].time, expected[i]) << i;
        EXPECT_EQ(outcome.events[i].kind, EventKind::Reading);
    }
    EXPECT_EQ(outcome.events.back().value, 330);
}

TEST(IncrementalHourTest, SplicingWritesStretchesEndToEnd) {
    PefRecord record;
    // Built apart from the others because it carries a reproducibility flag and value. It is
    // appended between the two groups to keep the events in time order.
    RecordEvent reproducible = recordEvent(march(2, 20, 0), R, 440);
    reproducible.reproducibilityFlag = 1;
    reproducible.reproducibilityValue = 12;
    appendEvents(record, {{1, 8, 0, R, 400}, {2, 7, 0, Wake}, {2, 8, 0, R, 410}}, march);
    AppendEvent(record, reproducible);
    appendEvents(record, {{4, 8, 15, R, 420}, {5, 9, 0, Start}, {5, 9, 30, R, 430}, {6, 8, 0, R, 450}},
                 march);
    InterpretedDayList days;
    DivideSolarDays(record, days);
    DaySummaryBuild build = buildDaySummaries(days, record, DayListKind::Solar);
    ASSERT_TRUE(build.ok);
    // Six days from 1 to 6 March, the empty 3 March included, so an index into the list is the day
    // of the month less one.
    ASSERT_EQ(build.summaries.size(), 6u);

    // 4 and 5 March first, then 1 and 2 March, in the order given; a
    // stretch past the last day is left out.
    SplicedFiles spliced = formatSplicedFiles(record, build.summaries, {{3, 5}, {0, 2}, {9, 12}});
    // 4 March opens the file at hour 8 and 5 March gives 24+9=33. The second stretch starts on the
    // third day: 48+8=56, then 72+8=80 and 72+20=92.
    EXPECT_EQ(spliced.incrementalHour,
              "      8 420\r\n"
              "     33 430\r\n"
              "     56 400\r\n"
              "     80 410\r\n"
              "     92 440\r\n");
    // Unlike the hour file, the record keeps minutes, markers and the reproducibility figures. Its
    // days run from 1 January 1991 without a gap where the stretches join.
    EXPECT_EQ(spliced.splicedRecord,
              "01 01 91 01 01 91 PATIENT X\r\n"
              "01 01 91 08 15 00 05 420\r\n"
              "02 01 91 09 00 00 00\r\n"
              "02 01 91 09 30 00 05 430\r\n"
              "03 01 91 08 00 00 05 400\r\n"
              "04 01 91 07 00 00 01\r\n"
              "04 01 91 08 00 00 05 410\r\n"
              "04 01 91 20 00 00 05 440 1 12\r\n");

    // The spliced record reads back as a record file.
    ReaderState state;
    ReadOutcome reread = readGenericContents(spliced.splicedRecord, ReaderFormat::RecordFile, state);
    ASSERT_TRUE(reread.ok) << reread.flags;
    // Five readings and two markers; the reading of 6 March lies outside both stretches.
    EXPECT_EQ(reread.events.size(), 7u);
    EXPECT_EQ(reread.events.back().time.year, 1991);
    EXPECT_EQ(reread.events.back().reproducibilityValue, 12);
}

}  // namespace
}  // namespace vanto
