// The second-opinion measures: ABC, time points, work-rest table, slope,
// rounding, and the t distribution beneath the time points.

#include <gtest/gtest.h>

#include <cmath>

#include "../support/TestEvents.h"
#include "analysis/OtherMeasures.h"

namespace vanto {
namespace {

// A day of a hand-made record: a wake-up marker at 07:00 of day `date` (of
// March 1994) and readings at the given minutes after waking.
struct TestDay {
    DayType type;
    std::vector<std::pair<int, int>> readings;  // minutes after waking, PEF
};

struct TestRecord {
    PefRecord record;
    DaySummaryTable table;
};

TestRecord recordOf(const std::vector<TestDay>& days) {
    TestRecord built;
    PefRecord& record = built.record;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t d = 0; d < days.size(); ++d) {
        const int date = 1 + static_cast<int>(d);
        const std::size_t first = record.events.size();
        AppendEvent(record, test::recordEvent(test::eventTime(1994, 3, date, 7, 0), EventKind::WakeUp));
        for (const auto& [minutes, value] : days[d].readings) {
            AppendEvent(record,
                        test::recordEvent(test::eventTime(1994, 3, date, 7 + minutes / 60, minutes % 60),
                                          EventKind::Reading, value));
        }
        ranges.emplace_back(first, record.events.size() - 1);
    }
    RecomputeStatistics(record);
    for (std::size_t d = 0; d < days.size(); ++d) {
        DaySummaryTableItem item;
        item.dayType = days[d].type;
        auto from = record.events.begin();
        std::advance(from, static_cast<long>(ranges[d].first));
        auto to = record.events.begin();
        std::advance(to, static_cast<long>(ranges[d].second));
        item.firstEvent = ConstEventRef(from);
        item.lastEvent = ConstEventRef(to);
        item.span = test::eventTime(1994, 3, 1 + static_cast<int>(d), 7, 0);
        long sum = 0;
        for (const auto& reading : days[d].readings) {
            sum += reading.second;
        }
        item.count = static_cast<int>(days[d].readings.size());
        item.mean = item.count == 0 ? 0 : static_cast<int>(sum / item.count);
        built.table.push_back(item);
    }
    return built;
}

// Rest days read (bin 0, bin 1, bin 3) at 10 min, 2 h 10 min and 6 h 10 min
// after waking; work days the same. Bin 3 has rest readings on two days only.
std::vector<TestDay> abcDays(int workDays) {
    const int restBin0[] = {430, 440, 450, 460};
    std::vector<TestDay> days;
    for (int i = 0; i < 4; ++i) {
        TestDay rest{DayType::Off, {{10, restBin0[i]}, {130, 420 + 10 * ((i + 1) / 2)}}};
        if (i < 2) {
            rest.readings.emplace_back(370, 300);  // would pull the score far down if used
        }
        days.push_back(rest);
    }
    const int workBin0[] = {390, 400, 410, 400, 400, 400, 400};
    for (int i = 0; i < workDays; ++i) {
        // Two readings in bin 1 on the first day: the bin's mean is over readings.
        TestDay work{DayType::Day, {{10, workBin0[i % 7]}, {130, 390}, {370, 380}}};
        if (i == 0) {
            work.readings.insert(work.readings.begin() + 2, {200, 390});
        }
        days.push_back(work);
    }
    return days;
}

TEST(AbcScore, BinsAndMeansByHand) {
    const TestRecord built = recordOf(abcDays(7));
    const AbcScore abc = computeAbc(built.record, built.table, DayType::None);
    ASSERT_TRUE(abc.available) << abc.reason;
    EXPECT_EQ(abc.restDays, 4);
    EXPECT_EQ(abc.workDays, 7);
    // Bin 0: rest (430+440+450+460)/4 = 445, work 2800/7 = 400.
    EXPECT_TRUE(abc.bins[0].used);
    EXPECT_DOUBLE_EQ(abc.bins[0].rest.mean, 445);
    EXPECT_DOUBLE_EQ(abc.bins[0].work.mean, 400);
    // Bin 1: rest 420, 430, 430, 440 = 430; work eight readings of 390.
    EXPECT_DOUBLE_EQ(abc.bins[1].rest.mean, 430);
    EXPECT_EQ(abc.bins[1].work.readings, 8);
    EXPECT_EQ(abc.bins[1].work.days, 7);
    // Bin 3 has rest readings on 2 days: left out.
    EXPECT_EQ(abc.bins[3].rest.days, 2);
    EXPECT_FALSE(abc.bins[3].used);
    EXPECT_EQ(abc.usedBins, 2);
    // ((445 - 400) x 2 h + (430 - 390) x 2 h) / 4 h.
    EXPECT_DOUBLE_EQ(abc.score, 42.5);
    EXPECT_TRUE(abc.positive);
    EXPECT_EQ(abcScoreText(abc), "42.5 l/min/h");
    // Both used bins have rest clearly above work, but two time points are too few for the record.
    EXPECT_EQ(abc.significantBins, 2);
    EXPECT_FALSE(abc.timePointsPositive);
}

TEST(AbcScore, TooFewDaysIsNotAvailable) {
    const TestRecord built = recordOf(abcDays(6));
    const AbcScore abc = computeAbc(built.record, built.table, DayType::None);
    EXPECT_FALSE(abc.available);
    EXPECT_EQ(abcScoreText(abc), "n/a (6 work days, 7 needed)");
    EXPECT_FALSE(abc.positive);
    EXPECT_FALSE(abc.timePointsPositive);

    std::vector<TestDay> days = abcDays(7);
    days.erase(days.begin(), days.begin() + 2);  // two rest days left
    const TestRecord fewRest = recordOf(days);
    EXPECT_EQ(abcScoreText(computeAbc(fewRest.record, fewRest.table, DayType::None)),
              "n/a (2 rest days, 3 needed)");
}

TEST(AbcScore, PerShiftWhenTheRecordHasMoreThanOne) {
    std::vector<TestDay> days = abcDays(7);
    for (int i = 0; i < 7; ++i) {
        days.push_back({DayType::Night, {{10, 445}, {130, 430}}});
    }
    const TestRecord built = recordOf(days);
    const OtherMeasures measures = computeOtherMeasures(built.record, built.table);
    ASSERT_EQ(measures.abcByShift.size(), 2u);
    EXPECT_EQ(measures.abcByShift[0].shift, DayType::Day);
    EXPECT_DOUBLE_EQ(measures.abcByShift[0].score, 42.5);
    EXPECT_EQ(measures.abcByShift[1].shift, DayType::Night);
    EXPECT_DOUBLE_EQ(measures.abcByShift[1].score, 0);
    EXPECT_EQ(measures.abc.workDays, 14);

    const TestRecord oneShift = recordOf(abcDays(7));
    EXPECT_TRUE(computeOtherMeasures(oneShift.record, oneShift.table).abcByShift.empty());
}

// Days the analysis left out are out of every measure but rounding: two of
// the four rest days out leave too few for ABC, halve the rest side of the
// work-rest table and split the rest run of the slopes.
TEST(OtherMeasures, LeaveOutTheDaysTheAnalysisLeftOut) {
    const TestRecord built = recordOf(abcDays(7));
    std::vector<bool> taken(built.table.size(), true);
    taken[1] = taken[2] = false;
    const OtherMeasures all = computeOtherMeasures(built.record, built.table);
    const OtherMeasures some = computeOtherMeasures(built.record, built.table, taken);
    EXPECT_EQ(all.abc.restDays, 4);
    EXPECT_EQ(abcScoreText(some.abc), "n/a (2 rest days, 3 needed)");
    EXPECT_EQ(all.workRest.restDays, 4);
    EXPECT_EQ(some.workRest.restDays, 2);
    EXPECT_EQ(some.workRest.workDays, 7);
    // Rest 0-3 and work 4-10; then rest 0, rest 3, work 4-10.
    ASSERT_EQ(all.slope.runs.size(), 2u);
    ASSERT_EQ(some.slope.runs.size(), 3u);
    EXPECT_EQ(some.slope.runs[1].firstDay, 3);
    EXPECT_EQ(some.slope.record.days, 9);
    EXPECT_EQ(some.rounding.readings, all.rounding.readings);
    // Every day taken is every day.
    EXPECT_EQ(
        otherMeasuresLines(computeOtherMeasures(built.record, built.table, std::vector<bool>(11, true))),
        otherMeasuresLines(all));
}

TEST(WelchTest, TwoSidedPAtTabulatedCriticalValues) {
    // Two-sided critical values of Student's t.
    struct Case {
        double t;
        double df;
        double p;
    };
    for (const Case& c : {Case{12.706, 1, 0.05}, Case{2.228, 10, 0.05}, Case{2.086, 20, 0.05},
                          Case{4.032, 5, 0.01}, Case{3.169, 10, 0.01}, Case{1.980, 120, 0.05},
                          Case{1.812, 10, 0.10}, Case{1.0, 1, 0.5}, Case{0.0, 7, 1.0}}) {
        EXPECT_NEAR(studentTwoSidedP(c.t, c.df), c.p, 0.0005) << c.t << " df " << c.df;
        EXPECT_NEAR(studentTwoSidedP(-c.t, c.df), c.p, 0.0005);
    }
    // Degrees of freedom need not be whole: between the neighbours.
    const double p = studentTwoSidedP(2.2, 10.5);
    EXPECT_LT(p, studentTwoSidedP(2.2, 10));
    EXPECT_GT(p, studentTwoSidedP(2.2, 11));
}

TEST(WelchTest, StatisticAndDegreesOfFreedomByHand) {
    // Means 3 and 6, variances 2.5 and 10: se^2 = 0.5 + 2, df = 6.25 / (0.0625 + 1).
    const WelchTest test = welchTest({1, 2, 3, 4, 5}, {2, 4, 6, 8, 10});
    ASSERT_TRUE(test.valid);
    EXPECT_NEAR(test.t, -3 / std::sqrt(2.5), 1e-12);
    EXPECT_NEAR(test.degreesOfFreedom, 6.25 / 1.0625, 1e-12);
    EXPECT_NEAR(test.p, studentTwoSidedP(test.t, test.degreesOfFreedom), 1e-15);
    EXPECT_GT(test.p, 0.1);
    EXPECT_LT(test.p, 0.12);

    EXPECT_FALSE(welchTest({400}, {380, 390}).valid);
    // Without spread: a difference is certain, none is no evidence.
    EXPECT_EQ(welchTest({400, 400}, {380, 380}).p, 0);
    EXPECT_EQ(welchTest({400, 400}, {400, 400}).p, 1);
}

DaySummaryTableItem dayOf(DayType type, int mean) {
    DaySummaryTableItem item;
    item.dayType = type;
    item.mean = mean;
    item.count = 4;
    return item;
}

TEST(WorkRestTable, IndicativeByLitresOrByPredicted) {
    struct Case {
        int rest;
        int work;
        int predicted;
        bool indicative;
    };
    for (const Case& c : {Case{455, 440, 500, false},   // 15 l/min, 3.0 %: neither above its limit
                          Case{456, 440, 500, true},    // 16 l/min
                          Case{454, 440, 400, true},    // 14 l/min but 3.5 %
                          Case{454, 440, 0, false}}) {  // no predicted PEF: litres only
        // Two work days around the work mean, of two shifts.
        const DaySummaryTable table{dayOf(DayType::Off, c.rest), dayOf(DayType::Day, c.work + 1),
                                    dayOf(DayType::Night, c.work - 1)};
        const WorkRestTable result = computeWorkRestTable(table, c.predicted);
        ASSERT_TRUE(result.available);
        EXPECT_DOUBLE_EQ(result.workMean, c.work);
        EXPECT_DOUBLE_EQ(result.difference, c.rest - c.work);
        EXPECT_EQ(result.hasPredicted, c.predicted > 0);
        EXPECT_EQ(result.indicative, c.indicative) << c.rest << " " << c.work << " " << c.predicted;
    }
    EXPECT_FALSE(computeWorkRestTable({}, 500).available);
}

DaySummaryTableItem dayOn(int date, DayType type, int mean) {
    DaySummaryTableItem item;
    item.dayType = type;
    item.mean = mean;
    item.count = mean == 0 ? 0 : 4;
    item.span = test::eventTime(1994, 3, date, 7, 0);
    return item;
}

TEST(Slope, StraightLineOverTheCalendar) {
    // 400 + 2 l/min a day on 1 to 10 March, 6 March missing from the diary.
    DaySummaryTable table;
    for (int date = 1; date <= 10; ++date) {
        if (date != 5 && date != 6) {
            table.push_back(
                dayOn(date, date <= 3 || date >= 8 ? DayType::Day : DayType::Off, 400 + 2 * date));
        }
    }
    table.insert(table.begin() + 4, dayOn(5, DayType::Blank, 0));  // no readings: no point
    const SlopeFigures figures = computeSlopes(table);
    ASSERT_TRUE(figures.record.available);
    EXPECT_NEAR(figures.record.slope, 2.0, 1e-12);
    EXPECT_FALSE(figures.caution);  // 2 is not above 2
    // Runs: work 1-3, rest 4, (blank 5), rest 7, work 8-10.
    ASSERT_EQ(figures.runs.size(), 4u);
    EXPECT_TRUE(figures.runs[0].work);
    EXPECT_NEAR(figures.runs[0].trend.slope, 2.0, 1e-12);
    EXPECT_FALSE(figures.runs[1].trend.available);  // one day
    EXPECT_EQ(figures.runs[3].firstDay, 6);
    EXPECT_EQ(figures.runs[3].lastDay, 8);

    for (DaySummaryTableItem& item : table) {
        item.mean = item.count == 0 ? 0 : 500 - 3 * item.span.day;
    }
    const SlopeFigures falling = computeSlopes(table);
    EXPECT_NEAR(falling.record.slope, -3.0, 1e-12);
    EXPECT_TRUE(falling.caution);

    EXPECT_FALSE(leastSquaresTrend({3, 3}, {400, 410}).available);
}

TEST(Rounding, SharesOfUnitsDigits) {
    PefRecord record;
    int minute = 0;
    for (int value : {400, 405, 410, 413, 420, 430, 440, 450, 460, 470}) {
        AppendEvent(record,
                    test::recordEvent(test::eventTime(1994, 3, 1, 8, minute++), EventKind::Reading, value));
    }
    AppendEvent(record, test::recordEvent(test::eventTime(1994, 3, 1, 9, 0), EventKind::Bed));
    const RoundingFigures figures = computeRounding(record);
    EXPECT_EQ(figures.readings, 10);
    EXPECT_DOUBLE_EQ(figures.percent0, 80);
    EXPECT_DOUBLE_EQ(figures.percent5, 10);
    EXPECT_TRUE(figures.warning);
    EXPECT_FALSE(computeRounding(PefRecord{}).warning);
}

TEST(OtherMeasures, AgreementAndLines) {
    AbcScore abc;
    abc.available = true;
    abc.positive = true;
    EXPECT_EQ(agreementStatement(3.1, abc), "The work effect index and the ABC score agree: both positive");
    EXPECT_EQ(
        agreementStatement(2.5, abc),
        "The work effect index and the ABC score disagree: the index is negative, the ABC score positive");
    abc.positive = false;
    EXPECT_EQ(agreementStatement(1.2, abc), "The work effect index and the ABC score agree: both negative");
    abc.available = false;
    abc.reason = "6 work days, 7 needed";
    EXPECT_EQ(agreementStatement(3.0, abc),
              "The ABC score is n/a: the work effect index stands alone (positive)");
    // Without complexes there is no index to agree or disagree with, whatever the index field holds.
    EXPECT_EQ(agreementStatement(0, abc, 0),
              "There is no work effect index (no work-rest complexes) and the ABC score is n/a");
    abc.available = true;
    EXPECT_EQ(
        agreementStatement(0, abc, 0),
        "There is no work effect index (no work-rest complexes): the ABC score stands alone (negative)");

    const TestRecord built = recordOf(abcDays(7));
    const std::vector<std::string> lines =
        otherMeasuresLines(computeOtherMeasures(built.record, built.table));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ABC score = 42.5 l/min/h");
    EXPECT_EQ(lines[1], "time points significant = 2 of 2");
    EXPECT_EQ(lines[2].rfind("work-rest difference = ", 0), 0u);
    EXPECT_NE(lines[2].find("(no predicted PEF)"), std::string::npos);
    EXPECT_EQ(lines[3].rfind("slope = ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("readings ending in 0 = ", 0), 0u);
}

}  // namespace
}  // namespace vanto
