// Work and rest periods, complexes and their display rows.

#include <gtest/gtest.h>

#include <string>

#include "AnalysisTestDays.h"
#include "analysis/Complexes.h"
#include "analysis/WorkRestPeriod.h"

namespace vanto {
namespace {

using test::daysOf;

// "W1-2 R3-4 X-1--1 ..." for a period list.
std::string describe(const WorkRestPeriods& periods) {
    std::string text;
    for (const WorkRestPeriod& period : periods) {
        if (!text.empty()) {
            text += ' ';
        }
        text += period.kind == PeriodKind::Work ? 'W' : period.kind == PeriodKind::Rest ? 'R' : 'X';
        text += std::to_string(period.firstDay) + '-' + std::to_string(period.lastDay);
    }
    return text;
}

// "0:0-5/2,2,1@0 ..." type:start-end/lengths@row for each element.
std::string describe(const SignificanceList& list) {
    std::string text;
    for (const SignificanceElement& e : list) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(e.elementType) + ':' + std::to_string(e.startDay) + '-' +
                std::to_string(e.endDay) + '/' + std::to_string(e.length1) + ',' + std::to_string(e.length2) +
                ',' + std::to_string(e.length3) + '@' + std::to_string(e.displayRow);
    }
    return text;
}

struct PeriodCase {
    const char* days;
    bool excludeBlanks;
    const char* periods;
    const char* complexes;
};

class PeriodsTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodsTest, DelimitsPeriodsAndBuildsComplexes) {
    const PeriodCase& c = GetParam();
    const WorkRestPeriods periods = delimitPeriods(daysOf(c.days), c.excludeBlanks);
    EXPECT_EQ(describe(periods), c.periods);
    SignificanceList list{SignificanceElement{}};  // cleared first
    buildComplexes(periods, list);
    EXPECT_EQ(describe(list), c.complexes);
}

// The days the periods are cut from, which the other measures take too.
TEST(Periods, DaysInAnalysis) {
    EXPECT_EQ(daysInAnalysis(daysOf("WBrR0"), false), std::vector<bool>({true, true, false, true, true}));
    EXPECT_EQ(daysInAnalysis(daysOf("WBrR0"), true), std::vector<bool>({true, false, false, true, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodsTest,
    ::testing::Values(
        // The textbook case: one WRW complex over days 0-4, lengths 2, 2, 1.
        PeriodCase{"WWRRW", false, "W1-2 R3-4 W5-5", "0:0-5/2,2,1@0"},
        // A Blank day belongs to the period before it.
        PeriodCase{"WBRW", false, "W1-2 R3-3 W4-4", "0:0-4/2,1,1@0"},
        // With option 411 it separates the periods and no complex spans it.
        PeriodCase{"WBRW", true, "W1-1 X-1--1 X1-2 R3-3 W4-4", ""},
        // A day a confounding factor left out does the same.
        PeriodCase{"WwRW", false, "W1-1 X-1--1 X1-2 R3-3 W4-4", ""},
        // Fewer than three periods: no complex.
        PeriodCase{"WWRR", false, "W1-2 R3-4", ""}, PeriodCase{"", false, "", ""},
        // Blank and None days before the first work or rest day belong to no period.
        PeriodCase{"B0RWR", false, "R3-3 W4-4 R5-5", "2:2-5/1,1,1@0"},
        // All shift types are work; consecutive complexes overlap by two periods
        // and take rows 0, 1, 2, 0 ...
        PeriodCase{"WARRNRW", false, "W1-2 R3-4 W5-5 R6-6 W7-7", "0:0-5/2,2,1@0 2:2-6/2,1,1@1 0:4-7/1,1,1@2"},
        PeriodCase{"WRWRWRW", false, "W1-1 R2-2 W3-3 R4-4 W5-5 R6-6 W7-7",
                   "0:0-3/1,1,1@0 2:1-4/1,1,1@1 0:2-5/1,1,1@2 2:3-6/1,1,1@0 0:4-7/1,1,1@1"},
        // Complexes resume two periods after an exclusion.
        PeriodCase{"WRWrWRWR", false, "W1-1 R2-2 W3-3 X-1--1 X3-4 W5-5 R6-6 W7-7 R8-8",
                   "0:0-3/1,1,1@0 0:4-7/1,1,1@0 2:5-8/1,1,1@1"},
        // An exclusion at the very start.
        PeriodCase{"rWRW", false, "X-1--1 X-1-1 W2-2 R3-3 W4-4", "0:1-4/1,1,1@0"}));

TEST(DisplayRow, OverlapRules) {
    const auto element = [](int start, int end, int row) {
        SignificanceElement e;
        e.startDay = static_cast<std::int16_t>(start);
        e.endDay = static_cast<std::int16_t>(end);
        e.displayRow = static_cast<std::int16_t>(row);
        return e;
    };
    struct Case {
        int start, end;
        bool overlaps;
    };
    const SignificanceElement existing = element(5, 10, 0);
    for (const Case& c : {Case{0, 5, false}, Case{10, 12, false}, Case{4, 6, true}, Case{9, 12, true},
                          Case{6, 8, true}, Case{5, 10, true}, Case{3, 12, true}, Case{5, 7, true}}) {
        EXPECT_EQ(elementsOverlap(element(c.start, c.end, 0), existing), c.overlaps)
            << c.start << "-" << c.end;
    }
    // The lowest row free of overlap, even below rows that are taken.
    SignificanceList list{element(0, 10, 0), element(20, 30, 1), element(5, 25, 2)};
    EXPECT_EQ(displayRowFor(list, element(8, 22, 0)), 3);
    EXPECT_EQ(displayRowFor(list, element(26, 28, 0)), 0);
    EXPECT_EQ(displayRowFor(list, element(40, 50, 0)), 0);
}

}  // namespace
}  // namespace vanto
