/*
 * Sorts the readings of hand-made records into twelve two-hour bins, apart for rest days and for
 * one shift's work days, and checks the bins, their means and the data file printed from them. A
 * record and a list of days go through buildDaySummaries and buildDaySummaryTable into a table,
 * from which computeTimeOfDay makes the graph that is then formatted or written. Days are given as
 * positions in record.events, so the expected values depend on the order in which a test adds its
 * events.
 */
#include "summaries/TimeOfDay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../support/TempDirectory.h"
#include "TestRecord.h"
#include "platform/Files.h"

namespace vanto {
namespace {

using namespace vanto::test;

// Empty text gives no lines. The last line needs its CR LF too: a tail without one fails the test
// and is left out of the result.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // EXPECT_NE records the failure but goes on, so the loop must stop here: npos + 2 wraps
        // round to 1 and the search would start again without end.
        if (end == std::string::npos) {
            break;
        }
        result.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return result;
}

// A clock bin is the minutes after 00:30 divided by 120, rounded down: 12:00 is 690 minutes on,
// which gives bin 5. The time from 00:00 to 00:29 lies before the first boundary and belongs to
// bin 11, which began at 22:30 the evening before.
TEST(TimeOfDayTest, ClockBinsStartAtHalfPastAndTakeTheBoundaryMinute) {
    struct Case {
        int hour, minute, bin;
    };
    const std::vector<Case> cases = {
        {0, 30, 0},   {2, 29, 0},   {2, 30, 1},   {2, 31, 1}, {4, 29, 1},  {12, 0, 5},
        {22, 29, 10}, {22, 30, 11}, {23, 59, 11}, {0, 0, 11}, {0, 29, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute);
        // The waking time is the same for every case; the expected bins follow from the clock
        // alone.
        EXPECT_EQ(timeBinOf(TimeBase::ClockTime, at(5, c.hour, c.minute), at(1, 0, 0)), c.bin);
    }
}

// The minutes since waking divided by 120 pick the bin: 119 gives bin 0, 120 gives bin 1 and 1439
// still gives bin 11. Before the waking, or from 24 hours on, there is no bin; the count does not
// wrap round as clock bins do.
TEST(TimeOfDayTest, WakingBinsCountWholeHoursSinceWaking) {
    const EventTime waking = at(5, 22, 10);
    struct Case {
        EventTime time;
        std::optional<int> bin;
    };
    const std::vector<Case> cases = {
        {at(5, 22, 9), std::nullopt},  // before waking
        {at(5, 22, 10), 0},
        {at(6, 0, 9), 0},
        {at(6, 0, 10), 1},  // two hours on, past midnight
        {at(6, 22, 9), 11},
        {at(6, 22, 10), std::nullopt},  // 24 hours on
        {at(6, 22, 10, 11), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time.day << " " << c.time.hour << ":" << c.time.minute);
        EXPECT_EQ(timeBinOf(TimeBase::SinceWaking, c.time, waking), c.bin);
    }
}

TEST(TimeOfDayTest, BinLimits) {
    PefRecord record;
    // An empty table and a record without events still give bins with their limits filled in.
    TimeOfDayGraph clock = computeTimeOfDay({}, record, DayType::Day, TimeBase::ClockTime);
    EXPECT_EQ(clock.rest[0].startHour, 0);
    EXPECT_EQ(clock.rest[0].startMinute, 30);
    EXPECT_EQ(clock.rest[0].endMinute, 150);
    EXPECT_EQ(clock.work[11].startHour, 22);
    // The last clock bin runs from minute 1350 to 1470. Its end stays above 1440 instead of
    // wrapping to 30, so the end is still 120 after the start.
    EXPECT_EQ(clock.work[11].endMinute, 24 * 60 + 30);
    TimeOfDayGraph waking = computeTimeOfDay({}, record, DayType::Day, TimeBase::SinceWaking);
    EXPECT_EQ(waking.rest[1].startMinute, 120);
    EXPECT_EQ(waking.rest[1].endMinute, 240);
    EXPECT_FALSE(waking.hasMean);
    EXPECT_EQ(timeAxisCaption(TimeBase::ClockTime), "Time of day");
    EXPECT_EQ(timeAxisCaption(TimeBase::SinceWaking), "Hours since waking");
}

// Rest days, one day shift and one night shift, with readings in known bins.
struct ShiftRecord {
    PefRecord record;
    DaySummaryTable table;

    ShiftRecord() {
        record.filePath = "/nowhere/12.VDF";
        addEvents(record, {{1, 8, 0, R, 400},
                           {1, 13, 0, R, 420},
                           {1, 20, 0, R, 410},  // 0-2 Off
                           {2, 7, 0, R, 380},
                           {2, 12, 0, R, 360},
                           {2, 18, 0, R, 350},    // 3-5 Day
                           {3, 9, 0, R, 300},     // 6 Night
                           {4, 8, 15, R, 440}});  // 7 Off
        // The numbers are the first and last position of each day in record.events, both included.
        // An event inserted above moves the later positions, and these ranges must move with it.
        InterpretedDayList days = dayList({day(record, 0, 2, DayType::Off), day(record, 3, 5, DayType::Day),
                                           day(record, 6, 6, DayType::Night), day(record, 7, 7, DayType::Off),
                                           day(record, -1, -1, DayType::Blank)});
        table = buildDaySummaryTable(buildDaySummaries(days, record, DayListKind::Solar).summaries);
    }
};

// Readings of different days meet in one bin by their time alone: 400 on day 1 and 440 on day 4
// add up to 840, with a mean of 420.
TEST(TimeOfDayTest, RestDaysAndTheShiftsWorkDaysFillTheirBins) {
    ShiftRecord fixture;
    TimeOfDayGraph graph = computeTimeOfDay(fixture.table, fixture.record, DayType::Day, TimeBase::ClockTime);
    EXPECT_EQ(graph.rest[3].binCount, 2);  // 06:30-08:30: 08:00 and 08:15
    EXPECT_EQ(graph.rest[3].binSum, 840);
    EXPECT_EQ(graph.rest[3].values, (std::vector<int>{400, 440}));
    EXPECT_DOUBLE_EQ(graph.rest[3].binMean, 420.0);
    EXPECT_EQ(graph.rest[6].binCount, 1);  // 13:00
    EXPECT_EQ(graph.rest[9].binCount, 1);  // 20:00
    // 07:00, 12:00 and 18:00 are 390, 690 and 1050 minutes after 00:30, hence bins 3, 5 and 8.
    EXPECT_EQ(graph.work[3].values, (std::vector<int>{380}));
    EXPECT_EQ(graph.work[5].values, (std::vector<int>{360}));
    EXPECT_EQ(graph.work[8].values, (std::vector<int>{350}));
    int workReadings = 0;
    for (const TimeBin& bin : graph.work) {
        workReadings += bin.binCount;
    }
    EXPECT_EQ(workReadings, 3);  // the night shift is not in the day-shift graph
    EXPECT_TRUE(graph.hasMean);
    // The extremes come from the bin means of rest and work together, not from single readings:
    // the largest is 420 although one reading is 440. The scale reaches beyond both, from 320 to
    // 440.
    EXPECT_DOUBLE_EQ(graph.smallestMean, 350.0);
    EXPECT_DOUBLE_EQ(graph.largestMean, 420.0);
    EXPECT_EQ(graph.scaleBottom, 320);
    EXPECT_EQ(graph.scaleTop, 440);

    // Another shift changes the work bins, while the rest bins hold the same readings as before.
    TimeOfDayGraph night =
        computeTimeOfDay(fixture.table, fixture.record, DayType::Night, TimeBase::ClockTime);
    EXPECT_EQ(night.work[4].values, (std::vector<int>{300}));  // 09:00
    EXPECT_EQ(night.rest[3].binCount, 2);
}

TEST(TimeOfDayTest, DataFileWithAndWithoutQualityControl) {
    ShiftRecord fixture;
    TimeOfDayGraph graph = computeTimeOfDay(fixture.table, fixture.record, DayType::Day, TimeBase::ClockTime);
    std::vector<std::string> qc = lines(formatTimeOfDayFile(graph, true));
    // This has to be an ASSERT, as the indexes below would run past the end of a shorter list.
    // Twelve rest rows come first, then twelve work rows, so work bin n is row 12 + n.
    ASSERT_EQ(qc.size(), 24u);
    // A row starts with the bin's starting hour without its half hour, then 0 for rest or 1 for
    // work, then the number of readings. An empty bin keeps its row but has no figures after the
    // count, so rows differ in length.
    EXPECT_EQ(qc[0], " 0\t 0\t 0");
    EXPECT_EQ(qc[3], " 6\t 0\t 2\t420.00\t400.00\t440.00");
    EXPECT_EQ(qc[6], "12\t 0\t 1");  // one reading is not enough with quality control
    EXPECT_EQ(qc[12 + 3], " 6\t 1\t 1");
    std::vector<std::string> plain = lines(formatTimeOfDayFile(graph, false));
    // The same graph is printed both times, so quality control acts on the printing and not on the
    // bins. Without it a single reading is enough for figures, but an empty bin still gets none.
    EXPECT_EQ(plain[6], "12\t 0\t 1\t420.00\t420.00");
    EXPECT_EQ(plain[12 + 8], "16\t 1\t 1\t350.00\t350.00");
    EXPECT_EQ(plain[12 + 0], " 0\t 1\t 0");
}

TEST(TimeOfDayTest, DataFilesAreWrittenBesideTheRecord) {
    const vanto::testing::TempDirectory scratch;
    const std::filesystem::path dir = scratch.path();
    ShiftRecord fixture;
    // The path passed to the writer decides where the file goes, not the record's own filePath,
    // which points to /nowhere. The record file itself is never created here.
    const std::string recordPath = (dir / "12.VDF").string();
    // The fixture has no afternoon days, so that graph has empty work bins, and its file is
    // written all the same.
    for (DayType shift : {DayType::Day, DayType::Afternoon, DayType::Night}) {
        TimeOfDayGraph graph = computeTimeOfDay(fixture.table, fixture.record, shift, TimeBase::ClockTime);
        ASSERT_TRUE(writeTimeOfDayFile(recordPath, graph, true).ok);
        const std::string path = (dir / ("12" + std::string(timeOfDayFileExtension(shift)))).string();
        EXPECT_EQ(files::readFile(path), formatTimeOfDayFile(graph, true));
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "12.DHD"));
    EXPECT_TRUE(std::filesystem::exists(dir / "12.DHA"));
    EXPECT_TRUE(std::filesystem::exists(dir / "12.DHN"));
    // A directory that does not exist: nothing is written, the failure is returned.
    TimeOfDayGraph graph = computeTimeOfDay(fixture.table, fixture.record, DayType::Day, TimeBase::ClockTime);
    EXPECT_FALSE(writeTimeOfDayFile((dir / "missing" / "12.VDF").string(), graph, true).ok);
    // A file of the name in another letter case is the one written afresh.
    std::filesystem::remove(dir / "12.DHD");
    ASSERT_TRUE(writeFileAtomically((dir / "12.dhd").string(), "old\r\n").ok);
    ASSERT_TRUE(writeTimeOfDayFile(recordPath, graph, true).ok);
    EXPECT_EQ(files::readFile((dir / "12.dhd").string()), formatTimeOfDayFile(graph, true));
    EXPECT_FALSE(std::filesystem::exists(dir / "12.DHD"));
    std::filesystem::remove_all(dir);
}

TEST(TimeOfDayTest, HoursSinceWakingCountFromTheLatestWaking) {
    PefRecord record;
    addEvents(record, {{1, 6, 0, R, 390},  // 0: no waking before it
                       {1, 7, 0, Wake},
                       {1, 7, 5, R, 400},  // 2: interpreted day starts
                       {1, 8, 0, Start},
                       {1, 12, 10, R, 420},
                       {1, 17, 0, End},
                       {1, 23, 0, Bed},
                       {2, 6, 0, Wake},
                       {2, 6, 5, R, 380},  // 8: day ends (next waking reading)
                       {2, 23, 0, Bed},
                       {3, 0, 30, R, 300},  // 10: solar day 3 starts before waking
                       {3, 1, 0, Bed},
                       {3, 7, 0, Wake},
                       {3, 7, 30, R, 410},
                       {3, 21, 0, R, 430}});  // 14
    // Position 8 still belongs to the working day although a new waking precedes it. Counted from
    // that waking it is 5 minutes on, in bin 0; from the day before it would be 23 h 5 min, in bin
    // 11.
    InterpretedDayList interpreted =
        dayList({day(record, 2, 8, DayType::Day), day(record, 0, 0, DayType::Off)});
    DaySummaryTable table =
        buildDaySummaryTable(buildDaySummaries(interpreted, record, DayListKind::Interpreted).summaries);
    TimeOfDayGraph graph = computeTimeOfDay(table, record, DayType::Day, TimeBase::SinceWaking);
    EXPECT_EQ(graph.work[0].values, (std::vector<int>{400, 380}));  // the next waking reading from its waking
    EXPECT_EQ(graph.work[2].values, (std::vector<int>{420}));       // 5 h 10 min after waking
    for (const TimeBin& bin : graph.rest) {
        EXPECT_EQ(bin.binCount, 0);  // 06:00 on the first day has no waking before it
    }

    // The waking that counts for position 10 is at position 7, outside this day's range, so the
    // search has to go back through the record past the day's first event. 1110 minutes give bin
    // 9; the later readings are 30 and 840 minutes after the new waking, in bins 0 and 7.
    InterpretedDayList solar = dayList({day(record, 10, 14, DayType::Off)});
    table = buildDaySummaryTable(buildDaySummaries(solar, record, DayListKind::Solar).summaries);
    graph = computeTimeOfDay(table, record, DayType::Day, TimeBase::SinceWaking);
    EXPECT_EQ(graph.rest[9].values, (std::vector<int>{300}));  // 00:30 is 18 h 30 min after the 2nd's waking
    EXPECT_EQ(graph.rest[0].values, (std::vector<int>{410}));
    EXPECT_EQ(graph.rest[7].values, (std::vector<int>{430}));
}

TEST(TimeOfDayTest, WakingBeforeAnEvent) {
    PefRecord record;
    addEvents(record, {{1, 6, 0, R, 390},    // 0
                       {1, 7, 0, Wake},      // 1
                       {1, 7, 1, Start},     // 2
                       {1, 7, 40, R, 400},   // 3
                       {1, 22, 0, Bed},      // 4
                       {2, 6, 59, R, 380},   // 5
                       {2, 7, 0, R, 370}});  // 6
    // Gives the waking's position in the record so that it can be compared, or -1 when there is
    // none.
    auto waking = [&](int position) -> int {
        std::optional<ConstEventRef> found = wakingBefore(record, eventAt(record, position));
        return found ? static_cast<int>(EventIndexOf(record, *found)) : -1;
    };
    EXPECT_EQ(waking(0), -1);  // nothing before the record's first event
    EXPECT_EQ(waking(1), 1);   // a wake-up marker is its own waking
    EXPECT_EQ(waking(3), 1);   // back over the start-of-work marker
    EXPECT_EQ(waking(4), 1);
    EXPECT_EQ(waking(5), 1);   // 23 h 59 min later
    EXPECT_EQ(waking(6), -1);  // 24 hours later
    // The end iterator stands for no event, so it must give no waking instead of being read.
    EXPECT_FALSE(wakingBefore(record, record.events.end()));
}

}  // namespace
}  // namespace vanto
