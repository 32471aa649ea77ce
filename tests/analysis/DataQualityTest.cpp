// Data-quality figures of the analysis report.

#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TestEvents.h"
#include "analysis/DataQuality.h"

namespace vanto {
namespace {

// A reading in March 1994.
RecordEvent reading(int day, int hour, int minute, int value) {
    // Only minutes are given here; a test that needs seconds sets time.second on the returned
    // event before appending it.
    return test::recordEvent(test::eventTime(1994, 3, day, hour, minute), EventKind::Reading, value);
}

// A table item over the events [first, last] of the record.
DaySummaryTableItem item(const PefRecord& record, DayType type, int count, std::size_t first,
                         std::size_t last, int date) {
    // The count is whatever the caller passes and is not checked against the range, so a test can
    // give a day 8 readings while it points at a single event. Both indexes must exist in
    // record.events, which means the record has to be filled before its items are built; advancing
    // past the end is undefined.
    DaySummaryTableItem day;
    day.dayType = type;
    day.count = count;
    auto from = record.events.begin();
    std::advance(from, static_cast<long>(first));
    auto to = record.events.begin();
    std::advance(to, static_cast<long>(last));
    day.firstEvent = ConstEventRef(from);
    day.lastEvent = ConstEventRef(to);
    // Date 0 leaves the span at its default, which is how the tests build a day without a date of
    // its own.
    if (date != 0) {
        day.span = {1994, 3, static_cast<std::int16_t>(date), 7, 0, 0};
    }
    return day;
}

TEST(DataQuality, RecordWithoutReadings) {
    PefRecord record;
    RecomputeStatistics(record);
    const DataQuality quality = assessDataQuality(record, {}, {});
    EXPECT_EQ(quality.limits.upper, 0);
    EXPECT_EQ(quality.limits.lower, 0);
    // An empty result is not an empty list: it holds the single entry kNoneFound, so a reader of
    // the lists must not take their size as a number of findings.
    EXPECT_EQ(quality.lists.workOutliers, std::vector<std::string>{kNoneFound});
    EXPECT_EQ(quality.lists.restOutliers, std::vector<std::string>{kNoneFound});
    EXPECT_EQ(quality.lists.fewReadingDays, std::vector<std::string>{kNoneFound});
    EXPECT_EQ(quality.tensDigits, (std::array<int, 10>{}));
    // A table without days divides by nothing.
    EXPECT_EQ(readingsPerDayLines(quality.readings)[0], "0 of 0 (0%) of days had >=5 PEFs.");
    EXPECT_EQ(recordLengthLines(quality.length)[3], "There were 0 blank days (0%).");
}

TEST(DataQuality, OutlierListsUseTheRoundedLimits) {
    PefRecord record;
    // The order matters, because the table items below address these events by index: 0 to 3 for
    // the first day, 3 to 4 for the second, 5 for the third.
    for (const RecordEvent& event : {reading(7, 7, 0, 500), reading(7, 12, 5, 501), reading(7, 18, 0, 299),
                                     reading(8, 7, 0, 290), reading(8, 12, 0, 520), reading(9, 7, 30, 600)}) {
        AppendEvent(record, event);
    }
    RecomputeStatistics(record);
    // Work days 7 and 8 share the reading of 7:00 on the 8th; day 9 is a rest day.
    const DaySummaryTable table{item(record, DayType::Day, 4, 0, 3, 7),
                                item(record, DayType::Night, 3, 3, 4, 8),
                                item(record, DayType::Off, 1, 5, 5, 9)};
    // round(500.5) = 500 and round(299.5) = 300: 500 and 300 themselves are inside.
    const QualityControlLists lists = qualityControlLists(table, record, {500.5, 299.5});
    // Against the limits 500 and 300, the values 501 and 520 are above and 299 and 290 below. The
    // 290 at 07:00 on the 8th lies in the ranges of both work days but appears once.
    EXPECT_EQ(lists.workOutliers, (std::vector<std::string>{"07/03/1994 12:05", "07/03/1994 18:00",
                                                            "08/03/1994 07:00", "08/03/1994 12:00"}));
    EXPECT_EQ(lists.restOutliers, std::vector<std::string>{"09/03/1994 07:30"});
    // The counts 4, 3 and 1 are all under the five readings a day asks for.
    EXPECT_EQ(lists.fewReadingDays, (std::vector<std::string>{"07/03/1994", "08/03/1994", "09/03/1994"}));
}

TEST(DataQuality, ReadingWhoseDateAndTimeAreListedIsNotAddedAgain) {
    PefRecord record;
    RecordEvent early = reading(7, 12, 5, 600);
    RecordEvent late = reading(7, 12, 5, 610);
    late.time.second = 40;  // the lists show minutes only
    for (const RecordEvent& event : {reading(7, 7, 0, 400), early, late, reading(7, 18, 0, 400)}) {
        AppendEvent(record, event);
    }
    RecomputeStatistics(record);
    const DaySummaryTable table{item(record, DayType::Day, 4, 0, 3, 7)};
    const QualityControlLists lists = qualityControlLists(table, record, {550, 350});
    // Both 600 and 610 exceed 550, but they print as the same minute, so the second adds no entry.
    // The readings of 400 lie between 350 and 550.
    EXPECT_EQ(lists.workOutliers, std::vector<std::string>{"07/03/1994 12:05"});
}

// A day without a date of its own (no start reading) is never listed under a
// date borrowed from its neighbours: it is left out, counted, and the list
// says so in its last place.
TEST(DataQuality, DaysWithoutADateAreLeftOutAndSaid) {
    // One event is enough, since every day of the tables below points at it; only the dates and
    // the count of 2, too few for any day, matter here.
    PefRecord record;
    AppendEvent(record, reading(1, 7, 0, 400));
    struct Case {
        int days;
        // Day numbers start at 1, like d in the loop that builds the table.
        std::vector<int> undated;  // days of the table without a date
        // Size of the printed list, closing note included. It stops at 15 places: 16 dated days
        // show the first 15, while 16 days with two undated give 14 dates and the note.
        std::size_t listed;
        std::string third;
        std::string last;
    };
    const std::vector<Case> cases = {
        {4, {}, 4, "03/03/1994", "04/03/1994"},
        {4, {4}, 4, "03/03/1994", "1 day without a date"},
        {4, {3}, 4, "04/03/1994", "1 day without a date"},
        {16, {}, 15, "03/03/1994", "15/03/1994"},
        {16, {3, 16}, 15, "04/03/1994", "2 days without a date"},
    };
    for (const Case& c : cases) {
        DaySummaryTable table;
        for (int d = 1; d <= c.days; ++d) {
            const bool undated = std::find(c.undated.begin(), c.undated.end(), d) != c.undated.end();
            table.push_back(item(record, DayType::Day, 2, 0, 0, undated ? 0 : d));
        }
        const QualityControlLists lists = qualityControlLists(table, record, {});
        // This has to be an ASSERT, because the next lines read element 2 and the last element.
        ASSERT_EQ(lists.fewReadingDays.size(), c.listed) << c.days << " days";
        EXPECT_EQ(lists.fewReadingDays[2], c.third);
        EXPECT_EQ(lists.fewReadingDays.back(), c.last);
        // The entries are neither cut to 15 nor given a note, so dated entries plus undated days
        // must add up to the whole table: 16 + 0 or 14 + 2 for the long cases.
        const QualityControlLists entries = qualityControlEntries(table, record, {});
        EXPECT_EQ(entries.undatedFewReadingDays, static_cast<int>(c.undated.size()));
        EXPECT_EQ(entries.fewReadingDays.size() + c.undated.size(), static_cast<std::size_t>(c.days));
    }
}

TEST(DataQuality, TensDigitFrequencies) {
    PefRecord record;
    // Hundreds and units digits differ while the tens digit is 5 in all three, so a mix-up of
    // digit positions would show.
    for (int value : {455, 550, 651}) {
        AppendEvent(record, reading(1, 7, 0, value));
    }
    std::array<int, 10> expected{};
    expected[5] = 100;
    EXPECT_EQ(tensDigitFrequencies(record), expected);

    PefRecord mixed;
    // Tens digits 0, 1 and 2 occur twice each, 3 and 4 once each. Each share is rounded by itself,
    // so the percentages add up to 99 and not 100.
    for (int value : {400, 410, 420, 505, 515, 525, 530, 540}) {
        AppendEvent(mixed, reading(1, 7, 0, value));
    }
    // 1/8 = 12.5% rounds to 12, 2/8 = 25%.
    EXPECT_EQ(tensDigitFrequencies(mixed), (std::array<int, 10>{25, 25, 25, 12, 12, 0, 0, 0, 0, 0}));
}

TEST(DataQuality, ReadingsPerDayAndRecordLength) {
    PefRecord record;
    AppendEvent(record, reading(1, 7, 0, 400));
    DaySummaryTable table;
    // Five counts reach 5 (5, 6, 5, 8, 5) and three do not (4, 0, 3); the blank day is among the
    // latter. The shares 62.5% and 37.5% round to the even 62 and 38.
    for (int count : {5, 6, 4, 0, 5, 3, 8, 5}) {
        table.push_back(item(record, count == 0 ? DayType::Blank : DayType::Day, count, 0, 0, 1));
    }
    const ReadingsPerDay readings = readingsPerDay(table);
    EXPECT_EQ(readingsPerDayLines(readings),
              (std::array<std::string, 2>{"5 of 8 (62%) of days had >=5 PEFs.",
                                          "3 of 8 (38%) of days had <=4 PEFs."}));

    // Both ends of a period count, so 3 to 12 is just long enough for ten days and 14 to 17 for
    // four, while 13 to 13 and 18 to 20 fall one day short of their limits. Excluded periods add
    // to no figure, however long.
    const WorkRestPeriods periods{{1, 2, PeriodKind::Rest},     {3, 12, PeriodKind::Rest},
                                  {13, 13, PeriodKind::Rest},   {14, 17, PeriodKind::Work},
                                  {18, 20, PeriodKind::Work},   {-1, -1, PeriodKind::Excluded},
                                  {1, 30, PeriodKind::Excluded}};
    const RecordLength length = recordLength(periods, table);
    EXPECT_EQ(recordLengthLines(length),
              (std::array<std::string, 4>{
                  "There were 2 rest periods of >= 2 days.", "There were 1 rest periods of >= 10 days.",
                  "There were 1 work periods of >= 4 days.", "There were 1 blank days (12%)."}));
    // 25 x 5/8 + 25 x 8/28 x 7/8 + (12.5 x 1/3 + 12.5 x 2/3) + 25 = 59.375.
    const QualityScore score = overallQualityScore(readings, length, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_DOUBLE_EQ(score.readings, 15.625);
    EXPECT_DOUBLE_EQ(score.length, 6.25);
    EXPECT_DOUBLE_EQ(score.periods, 12.5 / 3 + 12.5 * 2 / 3);
    EXPECT_DOUBLE_EQ(score.digits, 25);
    // The parts keep their fractions and only the sum is rounded: 59.375 gives 59.
    EXPECT_EQ(score.percent, 59);
    EXPECT_EQ(overallQualityLines(score.percent)[0], "The record scored 59%");
    EXPECT_EQ(overallQualityLines(score.percent)[1],
              "The average score for PEF records used to develop & test VANTO analysis was " +
                  std::to_string(kTrainingAverageQualityScore) + "%");
    EXPECT_EQ(minimumValuesForAverage(true), 2);
    EXPECT_EQ(minimumValuesForAverage(false), 1);
}

// Each part of the overall score at its ends: full marks, none, and the
// digit preference by how far the tens digits stray from 10 % each.
TEST(DataQuality, OverallScoreParts) {
    using Digits = std::array<int, 10>;
    // Ten equal counts are 10% each, whatever their size, and earn the full 25 marks for digits.
    const Digits even{2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    struct Case {
        const char* what;
        // Filled by position below: days, days with at least five readings and their percentage,
        // then days with four or fewer and theirs.
        ReadingsPerDay readings;
        RecordLength length;
        Digits digits;
        int percent;
    };
    // Readings, length, periods and digits give up to 25 marks each. With half the days blank and
    // no periods that is 25 x 14/28 + 25 x 28/28 x 14/28 + 0 + 25 = 50. In the case with D = 0.4
    // the other three parts are full, so 5 marks are left for the digits: 75 + 5 = 80.
    const Case cases[] = {
        {"four weeks of five readings a day, three of each period",
         {28, 28, 100, 0, 0},
         {3, 0, 3, 0, 0},
         even,
         100},
        {"longer and more periods score no more", {70, 70, 100, 0, 0}, {9, 2, 5, 0, 0}, even, 100},
        {"no days", {0, 0, 0, 0, 0}, {}, {}, 0},
        {"every reading with one tens digit", {28, 28, 100, 0, 0}, {3, 0, 3, 0, 0}, {10}, 75},
        {"six in ten readings on 0 and 5 (D = 0.4)",
         {28, 28, 100, 0, 0},
         {3, 0, 3, 0, 0},
         {6, 1, 1, 1, 1, 6, 1, 1, 1, 1},
         80},
        {"half the days blank, no periods", {28, 14, 50, 14, 50}, {0, 0, 0, 14, 50}, even, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overallQualityScore(c.readings, c.length, c.digits).percent, c.percent) << c.what;
    }
}

TEST(DataQuality, RoundsHalvesToEven) {
    // The type is spelled out because nested braces alone give the loop no element type to deduce.
    // Halves appear on both sides of zero, and 2.4999 checks that a value just under a half goes
    // to the nearest number.
    for (auto [value, rounded] : std::initializer_list<std::pair<double, long long>>{
             {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {62.5, 62}, {37.5, 38}}) {
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
    }
}

}  // namespace
}  // namespace vanto
